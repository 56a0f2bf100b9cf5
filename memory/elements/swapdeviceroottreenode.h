#pragma once

#include "treenode.h"

// The root of the clean-memory page's list of swap devices: one column,
// titled "Device". It deletes its whole subtree with itself.
class SwapDeviceRootTreeNode : public TreeNode
{
    Q_OBJECT
public:
    explicit SwapDeviceRootTreeNode(QObject *parent = nullptr);
    ~SwapDeviceRootTreeNode() override;

    int columnCount() const override { return 1; }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};
