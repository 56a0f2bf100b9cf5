#include "lazytreeview.h"

#include <QEvent>
#include <QTreeView>
#include <QVBoxLayout>

LazyTreeView::LazyTreeView(std::function<void(QTreeView *)> setUp, QWidget *parent)
    : QWidget(parent)
    , m_setUp(std::move(setUp))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

LazyTreeView::~LazyTreeView() = default;

QTreeView *LazyTreeView::view()
{
    if (!m_view) {
        m_view = new QTreeView(this);
        layout()->addWidget(m_view);
        // Moved out first: the set-up may ask for the view again.
        const std::function<void(QTreeView *)> setUp = std::move(m_setUp);
        m_setUp = nullptr;
        if (setUp)
            setUp(m_view);
    }
    return m_view;
}

bool LazyTreeView::event(QEvent *event)
{
    // Before the place's children are polished and its layout is set up for
    // the first show, so the view takes part in both.
    if (event->type() == QEvent::Polish)
        view();
    return QWidget::event(event);
}
