/*
 * Decides which rows of the log table stay visible. The setters store their criterion and run the
 * filter again when it changed; filterAcceptsRow() then requires both criteria to hold. It reads
 * the source model through its roles, so that model must be set before rows are filtered.
 */
#include "useractionlogfilter.h"

#include "useractionlogmodel.h"

UserActionLogFilter::UserActionLogFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

UserActionLogFilter::~UserActionLogFilter() = default;

void UserActionLogFilter::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

void UserActionLogFilter::setType(int type)
{
    if (type == m_type)
        return;
    m_type = type;
    invalidateFilter();
}

bool UserActionLogFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    // The type number is compared, not its translated name; a negative m_type lets every type
    // through to the text test.
    if (m_type >= 0 && model->index(sourceRow, 0, sourceParent).data(UserActionLogModel::TypeRole).toInt() != m_type)
        return false;
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        return true;
    for (int column = 0; column < model->columnCount(sourceParent); ++column) {
        if (model->index(sourceRow, column, sourceParent).data().toString().contains(text, Qt::CaseInsensitive))
            return true;
    }
    // The setting also as stored, as a reader of the log file knows it.
    return model->index(sourceRow, UserActionLogModel::SettingColumn, sourceParent)
        .data(UserActionLogModel::StoredTextRole)
        .toString()
        .contains(text, Qt::CaseInsensitive);
}
