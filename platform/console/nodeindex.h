#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>

class TreeNode;

// The children of nodes indexed by the keys a path segment is compared
// with (NodePath), so that a segment picks a child of a long list (a user
// among 100,000) in one probe instead of a scan of the list, and a path of
// every item of the list is not a scan per item.
//
// A parent's index is made on its first use and made anew when its
// children change (the list it was made from is no longer the node's) or a
// child's keys change (the root's nodeDataChanged). The nodes live in the
// GUI thread; so does the index.
class NodeIndex : public QObject
{
    Q_OBJECT
public:
    explicit NodeIndex(QObject *parent = nullptr);
    ~NodeIndex() override;

    // The child of parent that segment picks (NodePath::pick over the
    // children), else null.
    TreeNode *pick(TreeNode *parent, const QString &segment);
    // Whether another child of node's parent has node's operation type
    // (false for a node without a parent).
    bool typeShared(TreeNode *node);
    // The first child of parent with that title, else null.
    TreeNode *firstTitled(TreeNode *parent, const QString &title);

private:
    using Keys = std::array<QString, 3>; // element name, operation type, title

    struct Children
    {
        // The list the index was made from: a change of the node's list
        // detaches it from this copy, so the two no longer share their data.
        QList<TreeNode *> nodes;
        std::array<QHash<QString, TreeNode *>, 3> first; // the first child per key
        QHash<QString, int> typeCount;
        QHash<const TreeNode *, Keys> keys;
    };

    static Keys keysOf(const TreeNode *node);
    Children &childrenOf(TreeNode *parent);
    void nodeDataChanged(TreeNode *node);

    QHash<const TreeNode *, Children> m_children;
    QSet<const TreeNode *> m_watchedRoots;
};
