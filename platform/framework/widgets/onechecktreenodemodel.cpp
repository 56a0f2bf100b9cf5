/*
 * Shows tree nodes with check boxes whose state lives in one 64-bit mask and not in the nodes.
 * itemBit() maps a row to its bit, and data(), flags() and setData() all go through it, so a row
 * without a bit gets no check box. Code replaces the mask through setCheckedMask(), which
 * announces every row; a toggle in a view arrives through setData(), which announces one cell and
 * then emits checkedMaskEdited().
 */
#include "onechecktreenodemodel.h"

#include "element.h"
#include "macelementdata.h"

namespace {

// Gives null for a null node, a node that is no Element and an element with other data; both casts
// accept null.
const MacElementData *macData(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
}

} // namespace

OneCheckTreeNodeModel::OneCheckTreeNodeModel(QObject *parent)
    : TreeNodeModel(parent)
{
}

OneCheckTreeNodeModel::~OneCheckTreeNodeModel() = default;

void OneCheckTreeNodeModel::setRootNode(TreeNode *root, bool showRootChildren, int checkColumn)
{
    m_root = root;
    m_showRootChildren = showRootChildren;
    // A negative column falls back to column 0.
    m_checkColumn = qMax(0, checkColumn);
    setRootNodes(root ? QList<TreeNode *>{root} : QList<TreeNode *>(), showRootChildren);
    emit rootNodeChanged();
}

void OneCheckTreeNodeModel::setCheckedMask(quint64 mask)
{
    if (m_checkedMask == mask)
        return;
    m_checkedMask = mask;
    emitAllChanged();
}

void OneCheckTreeNodeModel::setCheckable(bool checkable)
{
    if (m_checkable == checkable)
        return;
    m_checkable = checkable;
    emitAllChanged();
}

void OneCheckTreeNodeModel::emitAllChanged()
{
    emitChangedBelow(QModelIndex());
}

void OneCheckTreeNodeModel::emitChangedBelow(const QModelIndex &parent)
{
    // Every level of the tree: a check below the top rows changes as well.
    const int rows = rowCount(parent);
    if (rows <= 0)
        return;
    emit dataChanged(index(0, 0, parent), index(rows - 1, columnCount(parent) - 1, parent));
    // Children hang under column 0 of their row, so the descent uses that column alone.
    for (int row = 0; row < rows; ++row)
        emitChangedBelow(index(row, 0, parent));
}

quint64 OneCheckTreeNodeModel::itemBit(const QModelIndex &index) const
{
    const MacElementData *item = macData(node(index));
    // Shifting a 64-bit number by a negative count or by 64 and more is undefined, so such values
    // get no bit.
    if (!item || item->value() < 0 || item->value() > 63)
        return 0;
    // The value 3 gives the bit 8, the value 0 gives 1.
    return quint64(1) << item->value();
}

Qt::ItemFlags OneCheckTreeNodeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (!m_checkable)
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == m_checkColumn && itemBit(index))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant OneCheckTreeNodeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const MacElementData *item = macData(node(index));
    if (role == Qt::CheckStateRole) {
        if (index.column() != m_checkColumn || !itemBit(index))
            return QVariant();
        return (m_checkedMask & itemBit(index)) ? Qt::Checked : Qt::Unchecked;
    }
    if (item && role == Qt::DisplayRole) {
        // An item without a synonym shows the base model's text instead.
        if (index.column() == 0)
            return item->synonym().isEmpty() ? TreeNodeModel::data(index, role) : item->synonym();
        if (index.column() == 1)
            return item->value();
    }
    // One icon per row is enough in a check list.
    if (role == Qt::DecorationRole && index.column() != 0)
        return QVariant();
    return TreeNodeModel::data(index, role);
}

bool OneCheckTreeNodeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Checked here as well as in flags(), because code can call setData() without asking for the
    // flags.
    if (role != Qt::CheckStateRole || index.column() != m_checkColumn || !m_checkable)
        return false;
    const quint64 bit = itemBit(index);
    if (!bit)
        return false;
    // With mask 5, checking the item of value 1 gives 7 and unchecking the item of value 2 gives
    // 1. Any state other than Qt::Checked clears the bit.
    const quint64 mask = value.toInt() == Qt::Checked ? (m_checkedMask | bit) : (m_checkedMask & ~bit);
    // The wanted state already holds, so the call succeeds without a signal.
    if (mask == m_checkedMask)
        return true;
    m_checkedMask = mask;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit checkedMaskEdited(m_checkedMask);
    return true;
}
