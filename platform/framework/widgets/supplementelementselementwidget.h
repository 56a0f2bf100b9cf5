#pragma once

#include "vieweditelementwidget.h"

class LazyTreeView;
class QLabel;
class QTreeView;
class TreeNodeModel;

// The list page of a container: a title and the container's children with
// their titles and captions. Double-clicking an item makes it current.
class TESK_FRAMEWORK_EXPORT SupplementElementsElementWidget : public ViewEditElementWidget
{
    Q_OBJECT
public:
    SupplementElementsElementWidget(Module *module, AccessPredicate access, const QString &elementType,
                                    const QString &title, QWidget *parent = nullptr);
    ~SupplementElementsElementWidget() override;

    QString title() const { return m_title; }
    void setCurrentElement(Element *element) override;

    // The view is made when the page is first shown, or by this call:
    // column settings go through the page, which keeps them until then.
    QTreeView *view() const;
    TreeNodeModel *model() const { return m_model; }
    void setColumnHidden(int column, bool hide);

private:
    void setUpView(QTreeView *view);
    void applyHiddenColumns();

    QList<int> m_hiddenColumns;
    QString m_title;
    QLabel *m_titleLabel;
    TreeNodeModel *m_model;
    LazyTreeView *m_viewPlace;
};
