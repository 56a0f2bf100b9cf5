#pragma once

#include "treenode.h"

// One swap device of the clean-memory page's list of swap devices; its
// device text is also its name in the swap wiper's IGNORE list.
class SwapDeviceTreeNode : public TreeNode
{
    Q_OBJECT
public:
    explicit SwapDeviceTreeNode(const QString &device, QObject *parent = nullptr);
    ~SwapDeviceTreeNode() override;

    QString device() const { return m_device; }

    // Column 0: the device text for the display and tool-tip roles.
    QVariant data(int column, int role) const override;

private:
    QString m_device;
};
