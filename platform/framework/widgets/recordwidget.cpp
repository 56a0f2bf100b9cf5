#include "recordwidget.h"

#include "deferredviewmodel.h"
#include "recordmodel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

RecordWidget::RecordWidget(QWidget *parent)
    : QWidget(parent)
    , m_addButton(new QPushButton(tr("Add"), this))
    , m_removeButton(new QPushButton(tr("Remove"), this))
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);

    connect(m_addButton, &QPushButton::clicked, this, &RecordWidget::addRow);
    connect(m_removeButton, &QPushButton::clicked, this, &RecordWidget::removeSelectedRows);
    updateButtons();
}

RecordWidget::~RecordWidget() = default;

QTableView *RecordWidget::view() const
{
    if (m_view)
        return m_view;
    auto *self = const_cast<RecordWidget *>(this);
    m_view = new QTableView(self);
    m_view->setObjectName(QStringLiteral("recordTableView"));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->verticalHeader()->hide();
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setEditTriggers(m_editEnabled ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    for (auto it = m_delegates.cbegin(); it != m_delegates.cend(); ++it)
        m_view->setItemDelegateForColumn(it.key(), it.value());
    self->m_delegates.clear();
    static_cast<QVBoxLayout *>(self->layout())->insertWidget(0, m_view);
    QHeaderView *header = m_view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, self, [self]() { self->saveHeaderState(); });
    connect(header, &QHeaderView::sectionMoved, self, [self]() { self->saveHeaderState(); });
    self->bindModel();
    return m_view;
}

bool RecordWidget::event(QEvent *event)
{
    // Before the children are polished and the layout is set up for the
    // first show, so the view takes part in both.
    if (event->type() == QEvent::Polish)
        view();
    return QWidget::event(event);
}

void RecordWidget::setModel(RecordModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_view)
        bindModel();
    updateButtons();
}

void RecordWidget::bindModel()
{
    // The view takes the model when first shown; the kept header state and
    // the fit to the first rows wait for it. The fit follows the model's
    // changes after the view does, connected after the view's own handlers.
    RecordModel *const model = m_model.data();
    DeferredViewModel::setModel(m_view, model, [this, model]() {
        if (model) {
            connect(model, &QAbstractItemModel::modelReset, this, &RecordWidget::fitColumnsToFirstRows,
                    Qt::UniqueConnection);
            connect(model, &QAbstractItemModel::rowsInserted, this, &RecordWidget::fitColumnsToFirstRows,
                    Qt::UniqueConnection);
        }
        restoreHeaderState();
        fitColumnsToFirstRows();
    });
}

void RecordWidget::setItemDelegateForColumn(int column, QAbstractItemDelegate *delegate)
{
    if (m_view)
        m_view->setItemDelegateForColumn(column, delegate);
    else
        m_delegates.insert(column, delegate);
}

void RecordWidget::setSettingsKey(const QString &key)
{
    m_settingsKey = key;
    restoreHeaderState();
}

void RecordWidget::setEditEnabled(bool enabled)
{
    m_editEnabled = enabled;
    if (m_view)
        m_view->setEditTriggers(enabled ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    if (m_model)
        m_model->setReadOnly(!enabled);
    updateButtons();
}

void RecordWidget::restoreHeaderState()
{
    if (m_settingsKey.isEmpty() || !m_model || !m_view || DeferredViewModel::isWaiting(m_view))
        return;
    const QByteArray state = QSettings().value(m_settingsKey).toByteArray();
    if (state.isEmpty())
        return;
    m_fitPending = false;
    // Restoring resizes sections, which must not save the state half done.
    m_restoring = true;
    m_view->horizontalHeader()->restoreState(state);
    m_restoring = false;
}

void RecordWidget::fitColumnsToFirstRows()
{
    // Without a kept state the columns start at one width for all, which cuts
    // longer headers and texts (translated ones above all): size them to the
    // first rows once. From then on the user's widths are kept.
    if (!m_fitPending || !m_model || !m_view || m_model->rowCount() == 0 || DeferredViewModel::isWaiting(m_view))
        return;
    m_fitPending = false;
    m_view->resizeColumnsToContents();
}

void RecordWidget::saveHeaderState() const
{
    if (m_settingsKey.isEmpty() || !m_model || !m_view || m_restoring)
        return;
    QSettings().setValue(m_settingsKey, m_view->horizontalHeader()->saveState());
}

void RecordWidget::updateButtons()
{
    const bool rowsEditable = m_model && m_model->canCreateRows();
    m_addButton->setVisible(rowsEditable);
    m_removeButton->setVisible(rowsEditable);
    m_addButton->setEnabled(rowsEditable && m_editEnabled);
    m_removeButton->setEnabled(rowsEditable && m_editEnabled);
}

void RecordWidget::addRow()
{
    if (!m_model || !m_editEnabled)
        return;
    QTableView *table = view();
    DeferredViewModel::bindNow(table);
    const int row = m_model->rowCount();
    if (m_model->insertRows(row, 1))
        table->setCurrentIndex(m_model->index(row, 0));
}

void RecordWidget::removeSelectedRows()
{
    if (!m_model || !m_editEnabled)
        return;
    QTableView *table = view();
    DeferredViewModel::bindNow(table);
    if (!table->selectionModel())
        return;
    QList<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows())
        rows.append(index.row());
    // From the bottom up, so that the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : qAsConst(rows))
        m_model->removeRow(row);
}
