#pragma once

#include "framework_export.h"

#include <QGroupBox>
#include <QPointer>

#include <functional>
#include <vector>

class ChoiceTreeNodeProxyModel;
class LazyTreeView;
class QTreeView;

// A titled list of check boxes over a ChoiceTreeNodeProxyModel. The list's
// tree view is made when the box is first polished or when view() is asked
// for: a console command builds every page and shows none.
class TESK_FRAMEWORK_EXPORT ChoiceWidget : public QGroupBox
{
    Q_OBJECT
public:
    explicit ChoiceWidget(QWidget *parent = nullptr);
    explicit ChoiceWidget(const QString &title, QWidget *parent = nullptr);
    ~ChoiceWidget() override;

    void setModel(ChoiceTreeNodeProxyModel *model);
    ChoiceTreeNodeProxyModel *model() const { return m_model.data(); }
    // The view, made on the first call.
    QTreeView *view() const;
    // Runs setUp on the view once it is made: at once when it is.
    void setUpView(std::function<void(QTreeView *)> setUp);

    bool isChoiceEnabled() const { return m_choiceEnabled; }

public slots:
    // Turns the check boxes on or off; the list stays readable either way.
    void setChoiceEnabled(bool enabled);

private:
    void viewMade(QTreeView *view);

    LazyTreeView *m_place;
    QPointer<ChoiceTreeNodeProxyModel> m_model;
    std::vector<std::function<void(QTreeView *)>> m_setUps;
    bool m_choiceEnabled = true;
};
