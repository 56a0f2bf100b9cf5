/*
 * Parks a model and a callback in a child object of the view, which filters the view's events
 * until Show arrives or bindNow() is called. Both paths end in bind(), which hands the model over
 * once and then runs the callback. The waiting flag and the installed filter change together, so a
 * view has at most one pending model.
 */
#include "deferredviewmodel.h"

#include <QAbstractItemView>
#include <QEvent>

DeferredViewModel::DeferredViewModel(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
}

DeferredViewModel *DeferredViewModel::of(const QAbstractItemView *view)
{
    return view ? view->findChild<DeferredViewModel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void DeferredViewModel::setModel(QAbstractItemView *view, QAbstractItemModel *model, std::function<void()> bound)
{
    if (!view)
        return;
    DeferredViewModel *binder = of(view);
    if (view->isVisible()) {
        // A wait left in place would put the older model back at the next Show.
        if (binder && binder->m_waiting) {
            binder->m_waiting = false;
            view->removeEventFilter(binder);
        }
        view->setModel(model);
        if (bound)
            bound();
        return;
    }
    if (!binder)
        binder = new DeferredViewModel(view);
    binder->m_model = model;
    binder->m_bound = std::move(bound);
    if (!binder->m_waiting) {
        binder->m_waiting = true;
        view->installEventFilter(binder);
    }
}

void DeferredViewModel::bindNow(QAbstractItemView *view)
{
    if (DeferredViewModel *binder = of(view); binder && binder->m_waiting)
        binder->bind();
}

bool DeferredViewModel::isWaiting(const QAbstractItemView *view)
{
    const DeferredViewModel *binder = of(view);
    return binder && binder->m_waiting;
}

bool DeferredViewModel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Show && m_waiting)
        bind();
    return QObject::eventFilter(watched, event);
}

void DeferredViewModel::bind()
{
    // Cleared before the callback runs, so that a setModel() call from it on a still hidden view
    // starts a new wait.
    m_waiting = false;
    m_view->removeEventFilter(this);
    // A model destroyed while waiting reads as null here.
    m_view->setModel(m_model);
    // Moved out first: the call may set another model on the same view.
    const std::function<void()> bound = std::move(m_bound);
    m_bound = nullptr;
    if (bound)
        bound();
}
