#include "choicetreenodeproxymodel.h"

#include <QSignalBlocker>

ChoiceTreeNodeProxyModel::ChoiceTreeNodeProxyModel(int checkColumn, int nameRole, int blockedRole, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_checkColumn(checkColumn)
    , m_nameRole(nameRole)
    , m_blockedRole(blockedRole)
{
    // Any change of the rows or columns may move or end a branch; the
    // indexes kept are found again at the next change of the checks.
    for (const auto signal : {&QAbstractItemModel::rowsAboutToBeInserted, &QAbstractItemModel::rowsInserted,
                              &QAbstractItemModel::rowsAboutToBeRemoved, &QAbstractItemModel::rowsRemoved,
                              &QAbstractItemModel::columnsAboutToBeInserted, &QAbstractItemModel::columnsInserted,
                              &QAbstractItemModel::columnsAboutToBeRemoved, &QAbstractItemModel::columnsRemoved})
        connect(this, signal, this, &ChoiceTreeNodeProxyModel::forgetBranches);
    for (const auto signal : {&QAbstractItemModel::rowsAboutToBeMoved, &QAbstractItemModel::rowsMoved,
                              &QAbstractItemModel::columnsAboutToBeMoved, &QAbstractItemModel::columnsMoved})
        connect(this, signal, this, &ChoiceTreeNodeProxyModel::forgetBranches);
    for (const auto signal : {&QAbstractItemModel::layoutAboutToBeChanged, &QAbstractItemModel::layoutChanged})
        connect(this, signal, this, &ChoiceTreeNodeProxyModel::forgetBranches);
    for (const auto signal : {&QAbstractItemModel::modelAboutToBeReset, &QAbstractItemModel::modelReset})
        connect(this, signal, this, &ChoiceTreeNodeProxyModel::forgetBranches);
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
    // A view's answer to a change may change the rows (fetch them), which
    // forgets the branches: their indexes are then not used, and the
    // branches found anew are told once more.
    for (int pass = 0; pass < 2; ++pass) {
        const QVector<QModelIndex> parents = branches();
        bool told = true;
        for (const QModelIndex &parent : parents) {
            const int rows = rowCount(parent);
            if (rows > 0 && columnCount(parent) > m_checkColumn)
                emit dataChanged(index(0, m_checkColumn, parent), index(rows - 1, m_checkColumn, parent),
                                 {Qt::CheckStateRole, m_blockedRole});
            if (!m_branchesKnown) {
                told = false;
                break;
            }
        }
        if (told)
            return;
    }
}

const QVector<QModelIndex> &ChoiceTreeNodeProxyModel::branches()
{
    if (!m_branchesKnown) {
        m_branches.clear();
        addBranches(QModelIndex());
        m_branchesKnown = true;
    }
    return m_branches;
}

void ChoiceTreeNodeProxyModel::addBranches(const QModelIndex &parent)
{
    const int rows = rowCount(parent);
    if (rows == 0 || columnCount(parent) <= m_checkColumn)
        return;
    m_branches.append(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = index(row, 0, parent);
        if (hasChildren(child))
            addBranches(child);
    }
}

void ChoiceTreeNodeProxyModel::forgetBranches()
{
    m_branchesKnown = false;
    m_branches.clear();
}
