/*
 * Supplies the single column's header for the swap device list and clears the subtree on
 * destruction; other header requests get an invalid QVariant.
 */
#include "swapdeviceroottreenode.h"

SwapDeviceRootTreeNode::SwapDeviceRootTreeNode(QObject *parent)
    : TreeNode(0, QString(), parent)
{
}

SwapDeviceRootTreeNode::~SwapDeviceRootTreeNode()
{
    clearDeleteAll();
}

QVariant SwapDeviceRootTreeNode::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Device");
    return QVariant();
}
