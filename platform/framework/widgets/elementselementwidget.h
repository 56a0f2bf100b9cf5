#pragma once

#include "vieweditelementwidget.h"

class LazyTreeView;
class QLabel;
class QTreeView;
class TreeNodeModel;

// The list page of a container: the container's caption above its items,
// each with its title and caption. Double-clicking an item makes it current.
// The page follows the container: items that tasks add, remove or change
// show at once.
class TESK_FRAMEWORK_EXPORT ElementsElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    ElementsElementWidget(Module *module, AccessPredicate access, const QString &elementType,
                          QWidget *parent = nullptr);
    ~ElementsElementWidget() override;

    void setCurrentElement(Element *element) override;

    // The heading: the current container's caption.
    QString heading() const;
    // Made when the page is first shown, or by this call.
    QTreeView *view() const;
    TreeNodeModel *model() const { return m_model; }

private:
    void updateHeading();

    QLabel *m_heading;
    TreeNodeModel *m_model;
    LazyTreeView *m_viewPlace;
};
