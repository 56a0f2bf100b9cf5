/*
 * Holds one device's text, fixed at construction, builds the node's name from it and returns it
 * for display and tool tip.
 */
#include "swapdevicetreenode.h"

SwapDeviceTreeNode::SwapDeviceTreeNode(const QString &device, QObject *parent)
    : TreeNode(1, QStringLiteral("SwapDevice_%1").arg(device), parent)
    , m_device(device)
{
}

SwapDeviceTreeNode::~SwapDeviceTreeNode() = default;

QVariant SwapDeviceTreeNode::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_device;
    return QVariant();
}
