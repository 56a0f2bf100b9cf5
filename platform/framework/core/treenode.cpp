#include "treenode.h"

TreeNode::TreeNode(QObject *parent)
    : QObject(parent)
{
}

TreeNode::TreeNode(int nodeKind, const QString &name, QObject *parent)
    : QObject(parent)
    , m_nodeKind(nodeKind)
{
    setObjectName(name);
}

TreeNode::~TreeNode()
{
    detachChildren(true);
    if (m_parentNode)
        m_parentNode->removeOne(this);
}

TreeNode *TreeNode::rootNode() const
{
    const TreeNode *node = this;
    while (node->m_parentNode)
        node = node->m_parentNode;
    return const_cast<TreeNode *>(node);
}

int TreeNode::indexOf(const TreeNode *child) const
{
    if (!child)
        return -1;
    const int hint = child->m_rowHint;
    if (hint >= 0 && hint < m_children.size() && m_children.at(hint) == child)
        return hint;
    const int row = m_children.indexOf(const_cast<TreeNode *>(child));
    child->m_rowHint = row;
    return row;
}

bool TreeNode::ownsChild(const TreeNode *child) const
{
    return child->QObject::parent() == nullptr;
}

void TreeNode::append(TreeNode *node)
{
    // The same steps as for a list of one, without the list: a supplement
    // node is appended to every user node.
    if (!node || node == this)
        return;
    if (node->m_parentNode)
        node->m_parentNode->removeOne(node);
    TreeNode *root = rootNode();
    const int row = m_children.size();
    emit root->nodesAboutToBeInserted(this, row, row);
    node->m_parentNode = this;
    node->m_rowHint = row;
    m_children.append(node);
    emit root->nodesInserted(this);
}

void TreeNode::append(const QList<TreeNode *> &nodes)
{
    // Shared, not copied: nodes may be the children of a node that loses
    // them below (another parent's childNodes()), whose list then detaches.
    const QList<TreeNode *> given = nodes;
    // The nodes taken, made only when one is left out: most often a list
    // read gives 100,000 new nodes, all taken.
    QList<TreeNode *> fresh;
    bool leftOut = false;
    // Each node taken is marked with this call's number: a list read appends
    // every user at once, and a set of 100,000 pointers cost more than the
    // rest of the append. Nodes live in the GUI thread only.
    static quint64 calls = 0;
    const quint64 call = ++calls;
    for (int i = 0; i < given.size(); ++i) {
        TreeNode *node = given.at(i);
        if (!node || node == this || node->m_appendCall == call) {
            if (!leftOut) {
                leftOut = true;
                fresh.reserve(given.size());
                fresh.append(given.mid(0, i));
            }
            continue;
        }
        node->m_appendCall = call;
        if (node->m_parentNode)
            node->m_parentNode->removeOne(node);
        if (leftOut)
            fresh.append(node);
    }
    if (!leftOut)
        fresh = given;
    if (fresh.isEmpty())
        return;
    TreeNode *root = rootNode();
    const int first = m_children.size();
    m_children.reserve(first + fresh.size());
    emit root->nodesAboutToBeInserted(this, first, first + fresh.size() - 1);
    for (TreeNode *node : fresh) {
        node->m_parentNode = this;
        node->m_rowHint = m_children.size();
        m_children.append(node);
    }
    emit root->nodesInserted(this);
}

bool TreeNode::removeOne(TreeNode *node)
{
    const int row = indexOf(node);
    if (row < 0)
        return false;
    TreeNode *root = rootNode();
    emit root->nodesAboutToBeRemoved(this, row, row);
    m_children.removeAt(row);
    node->m_parentNode = nullptr;
    emit root->nodesRemoved(this);
    return true;
}

void TreeNode::detachChildren(bool deleteOwned)
{
    if (m_children.isEmpty())
        return;
    TreeNode *root = rootNode();
    emit root->nodesAboutToBeRemoved(this, 0, m_children.size() - 1);
    const QList<TreeNode *> children = m_children;
    m_children.clear();
    for (TreeNode *child : children)
        child->m_parentNode = nullptr;
    emit root->nodesRemoved(this);
    if (deleteOwned) {
        for (TreeNode *child : children) {
            if (ownsChild(child))
                delete child;
        }
    }
}

void TreeNode::clearDelete()
{
    detachChildren(true);
}

void TreeNode::clearDeleteAll()
{
    // Detached in one announcement, then cleared out of the views' sight:
    // a list of 10,000 users with their supplements told row by row kept
    // the window busy for a second.
    const QList<TreeNode *> children = m_children;
    detachChildren(false);
    for (TreeNode *child : children) {
        child->clearDeleteAll();
        if (ownsChild(child))
            delete child;
    }
}

QList<TreeNode *> TreeNode::takeChildren()
{
    const QList<TreeNode *> children = m_children;
    detachChildren(false);
    return children;
}

TreeNode *TreeNode::findNode(const QString &name)
{
    if (nodeName() == name)
        return this;
    for (TreeNode *child : qAsConst(m_children)) {
        if (TreeNode *found = child->findNode(name))
            return found;
    }
    return nullptr;
}

QList<TreeNode *> TreeNode::loadTreeFromList(const QList<TreeNode *> &nodes)
{
    QList<TreeNode *> pending = nodes;
    bool placed = true;
    // Repeat while something was placed, so that a node may name a parent
    // that comes later in the list.
    while (placed && !pending.isEmpty()) {
        placed = false;
        QList<TreeNode *> rest;
        for (TreeNode *node : qAsConst(pending)) {
            TreeNode *parent = node ? findNode(node->parentNodeName()) : nullptr;
            if (parent && parent != node) {
                parent->append(node);
                placed = true;
            } else if (node) {
                rest.append(node);
            }
        }
        pending = rest;
    }
    return pending;
}

QVariant TreeNode::data(int, int) const
{
    return QVariant();
}

QVariant TreeNode::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

void TreeNode::emitNodeDataChanged()
{
    emit rootNode()->nodeDataChanged(this);
}

void TreeNode::emitSetCurrentNode()
{
    emit rootNode()->setCurrentNodeRequested(this);
}
