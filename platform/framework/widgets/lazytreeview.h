#pragma once

#include "framework_export.h"

#include <QWidget>

#include <functional>

class QEvent;
class QTreeView;

// The place of a tree view in a page: the view is made when the place is
// first polished (just before it is first shown or rendered) or when code
// asks for it. A tree view, with its header, scroll bars and viewport, costs
// some 300,000 instructions to construct, and a console command builds
// every page and shows none. `setUp` runs once, right after the view is
// made: its model, its header, its connections.
class TESK_FRAMEWORK_EXPORT LazyTreeView : public QWidget
{
    Q_OBJECT

public:
    explicit LazyTreeView(std::function<void(QTreeView *)> setUp, QWidget *parent = nullptr);
    ~LazyTreeView() override;

    // The view, made on the first call.
    QTreeView *view();
    // The view once made, else null.
    QTreeView *madeView() const { return m_view; }

protected:
    bool event(QEvent *event) override;

private:
    std::function<void(QTreeView *)> m_setUp;
    QTreeView *m_view = nullptr;
};
