/*
 * Merges bursts of model changes into one resize of column 0 through a single-shot timer.
 */
#include "namecolumnfitter.h"

#include <QAbstractItemModel>
#include <QTimer>
#include <QTreeView>

NameColumnFitter::NameColumnFitter(QTreeView *view, QAbstractItemModel *model)
    : QObject(view)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, view, [view] { view->resizeColumnToContents(0); });
    // Starting a running timer restarts it, so many changes before the event loop runs still give
    // one timeout.
    const auto fit = [this] { m_timer->start(); };
    connect(model, &QAbstractItemModel::rowsInserted, this, fit);
    connect(model, &QAbstractItemModel::modelReset, this, fit);
    connect(model, &QAbstractItemModel::dataChanged, this, fit);
}
