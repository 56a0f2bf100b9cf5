/*
 * Maps one 64-bit checked mask to the check boxes of an event tree and back. No check state is
 * kept per node: data() compares a node's bits with the checked mask, and setData() sets or clears
 * those bits in it. The new mask is stored before checkedMaskEdited is emitted, so a slot already
 * reads it from checkedMask().
 */
#include "auditeventtreemodel.h"

#include "auditeventnode.h"

AuditEventTreeModel::AuditEventTreeModel(QObject *parent)
    : OneCheckTreeNodeModel(parent)
{
}

AuditEventTreeModel::~AuditEventTreeModel() = default;

const AuditEventNode *AuditEventTreeModel::eventNode(const QModelIndex &index) const
{
    return qobject_cast<const AuditEventNode *>(node(index));
}

int AuditEventTreeModel::columnCount(const QModelIndex &) const
{
    return checkColumn() + 1;
}

Qt::ItemFlags AuditEventTreeModel::flags(const QModelIndex &index) const
{
    const AuditEventNode *event = eventNode(index);
    // A model that is not checkable disables its items, yet data() still gives their check states,
    // so the masks stay visible.
    if (!event || !isCheckable())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == checkColumn() && event->mask())
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant AuditEventTreeModel::data(const QModelIndex &index, int role) const
{
    const AuditEventNode *event = eventNode(index);
    if (!event)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? event->text() : QVariant();
    case Qt::ToolTipRole:
        if (index.column() == 0)
            return event->isEvent() ? event->name() : event->text();
        return QVariant();
    case Qt::CheckStateRole: {
        const quint64 bits = event->mask();
        if (index.column() != checkColumn() || !bits)
            return QVariant();
        // With a checked mask of 0x5, a group of 0x3 has 0x1 set and is partly checked.
        const quint64 set = checkedMask() & bits;
        if (set == bits)
            return Qt::Checked;
        return set ? Qt::PartiallyChecked : Qt::Unchecked;
    }
    default:
        return QVariant();
    }
}

bool AuditEventTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const AuditEventNode *event = eventNode(index);
    if (!event || role != Qt::CheckStateRole || index.column() != checkColumn() || !isCheckable())
        return false;
    const quint64 bits = event->mask();
    if (!bits)
        return false;
    // A partly checked group becomes checked, as a click on it means.
    const bool on = value.toInt() != Qt::Unchecked;
    // Bits outside the node stay: clearing 0x3 in 0x85 leaves 0x84.
    const quint64 mask = on ? (checkedMask() | bits) : (checkedMask() & ~bits);
    if (mask == checkedMask())
        return true;
    // The group above and the events below change with it.
    setCheckedMask(mask);
    emit checkedMaskEdited(mask);
    return true;
}
