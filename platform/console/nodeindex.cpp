/*
 * Finds children by name, operation type or title through hashes instead of a walk over the
 * siblings. childrenOf() builds them per parent at the first lookup and again once the child list
 * has changed; nodeDataChanged() drops them when a child's keys change.
 */
#include "nodeindex.h"

#include "element.h"
#include "treenode.h"

NodeIndex::NodeIndex(QObject *parent)
    : QObject(parent)
{
}

NodeIndex::~NodeIndex() = default;

// The order matters: pick() tries the keys in it, and other methods use 1 for the type and 2 for
// the title.
NodeIndex::Keys NodeIndex::keysOf(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return {node->nodeName(), element ? element->operationType() : QString(), element ? element->title() : QString()};
}

// The reference points into m_children, so use it before the next call, which may replace the
// entry.
NodeIndex::Children &NodeIndex::childrenOf(TreeNode *parent)
{
    const QList<TreeNode *> &current = parent->childNodes();
    auto it = m_children.find(parent);
    // The same data: the list has not changed since (an empty list is
    // always the shared empty one, and has nothing to index).
    if (it != m_children.end() && it->nodes.size() == current.size()
        && (current.isEmpty() || it->nodes.constBegin() == current.constBegin()))
        return *it;
    Children fresh;
    // This copy shares the parent's data, so a later change to the parent's list moves that list
    // to new memory, which the address test above detects.
    fresh.nodes = current;
    fresh.keys.reserve(current.size());
    for (TreeNode *child : current) {
        const Keys keys = keysOf(child);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Among children with equal keys the first in child order wins.
            if (!keys[i].isEmpty() && !fresh.first[i].contains(keys[i]))
                fresh.first[i].insert(keys[i], child);
        }
        if (!keys[1].isEmpty())
            ++fresh.typeCount[keys[1]];
        fresh.keys.insert(child, keys);
    }
    TreeNode *root = parent->rootNode();
    if (!m_watchedRoots.contains(root)) {
        m_watchedRoots.insert(root);
        connect(root, &TreeNode::nodeDataChanged, this, &NodeIndex::nodeDataChanged);
        // Forgotten so that a new root at the same address gets connected again.
        connect(root, &QObject::destroyed, this, [this, root]() { m_watchedRoots.remove(root); });
    }
    return *m_children.insert(parent, std::move(fresh));
}

void NodeIndex::nodeDataChanged(TreeNode *node)
{
    TreeNode *parent = node ? node->parentNode() : nullptr;
    const auto it = parent ? m_children.constFind(parent) : m_children.constEnd();
    if (it == m_children.constEnd())
        return;
    // Most changes are of the node's data, not of the keys it is found by.
    if (it->keys.value(node) != keysOf(node))
        m_children.erase(it);
}

// A name match on any child beats a type match, and a type match beats a title match.
TreeNode *NodeIndex::pick(TreeNode *parent, const QString &segment)
{
    if (segment.isEmpty())
        return nullptr;
    const Children &children = childrenOf(parent);
    for (const QHash<QString, TreeNode *> &first : children.first) {
        if (TreeNode *node = first.value(segment))
            return node;
    }
    return nullptr;
}

// The count includes node itself, so 1 means it is alone with its type.
bool NodeIndex::typeShared(TreeNode *node)
{
    TreeNode *parent = node->parentNode();
    if (!parent)
        return false;
    const QString type = keysOf(node)[1];
    return !type.isEmpty() && childrenOf(parent).typeCount.value(type) > 1;
}

TreeNode *NodeIndex::firstTitled(TreeNode *parent, const QString &title)
{
    return title.isEmpty() ? nullptr : childrenOf(parent).first[2].value(title);
}
