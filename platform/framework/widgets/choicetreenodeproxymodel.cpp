#include "choicetreenodeproxymodel.h"

#include <QSignalBlocker>

ChoiceTreeNodeProxyModel::ChoiceTreeNodeProxyModel(int checkColumn, int nameRole, int blockedRole, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_checkColumn(checkColumn)
    , m_nameRole(nameRole)
    , m_blockedRole(blockedRole)
{
}

ChoiceTreeNodeProxyModel::~ChoiceTreeNodeProxyModel() = default;

QString ChoiceTreeNodeProxyModel::name(const QModelIndex &index) const
{
    if (!index.isValid() || !sourceModel())
        return QString();
    const QModelIndex source = mapToSource(index.siblingAtColumn(m_checkColumn));
    const QVariant named = sourceModel()->data(source, m_nameRole);
    if (named.isValid())
        return named.toString();
    return sourceModel()->data(source, Qt::DisplayRole).toString();
}

void ChoiceTreeNodeProxyModel::setCheckedBlockedNames(const QSet<QString> &checked, const QSet<QString> &blocked)
{
    m_checked = checked;
    m_blocked = blocked;
    emitAllChanged();
}

void ChoiceTreeNodeProxyModel::resetSource(const std::function<void()> &fill, const QSet<QString> &checked,
                                           const QSet<QString> &blocked)
{
    beginResetModel();
    {
        const QSignalBlocker blocker(sourceModel());
        fill();
    }
    m_checked = checked;
    m_blocked = blocked;
    endResetModel();
}

void ChoiceTreeNodeProxyModel::setCheckable(bool checkable)
{
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    emitAllChanged();
}

QVariant ChoiceTreeNodeProxyModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == m_nameRole)
        return name(index);
    if (role == m_blockedRole)
        return m_blocked.contains(name(index));
    if (role == Qt::CheckStateRole && index.column() == m_checkColumn)
        return m_checked.contains(name(index)) ? Qt::Checked : Qt::Unchecked;
    return QIdentityProxyModel::data(index, role);
}

Qt::ItemFlags ChoiceTreeNodeProxyModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QIdentityProxyModel::flags(index);
    if (!index.isValid() || index.column() != m_checkColumn)
        return result;
    if (m_blocked.contains(name(index)))
        return result & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    if (m_checkable)
        result |= Qt::ItemIsUserCheckable;
    else
        result &= ~Qt::ItemIsUserCheckable;
    return result;
}

bool ChoiceTreeNodeProxyModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != m_checkColumn)
        return QIdentityProxyModel::setData(index, value, role);
    const QString choice = name(index);
    if (!m_checkable || choice.isEmpty() || m_blocked.contains(choice))
        return false;
    const bool check = value.toInt() == Qt::Checked;
    if (check == m_checked.contains(choice))
        return false;
    if (check)
        m_checked.insert(choice);
    else
        m_checked.remove(choice);
    // Other rows may carry the same name.
    emitAllChanged();
    emit stateChanged();
    return true;
}

void ChoiceTreeNodeProxyModel::emitAllChanged()
{
    emitChanged(QModelIndex());
}

void ChoiceTreeNodeProxyModel::emitChanged(const QModelIndex &parent)
{
    const int rows = rowCount(parent);
    if (rows == 0 || columnCount(parent) <= m_checkColumn)
        return;
    emit dataChanged(index(0, m_checkColumn, parent), index(rows - 1, m_checkColumn, parent),
                     {Qt::CheckStateRole, m_blockedRole});
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        if (hasChildren(child))
            emitChanged(child);
    }
}
