/*
 * Presents one or more tree nodes, or their children, as a Qt item model without copying them:
 * each index carries a node pointer, and rows are worked out from the live tree. The trees
 * announce their changes through signals, which connectRoot() turns into the begin and end calls
 * views need, with m_changes pairing the two halves. Opening an unread container leads through
 * canFetchMore() and fetchMore() to a read operation, and m_fetching holds back repeated requests
 * until the tree reports a change.
 */
#include "treenodemodel.h"

#include "element.h"
#include "treenode.h"

TreeNodeModel::TreeNodeModel(QObject *parent)
    : QAbstractItemModel(parent)
{
    m_columnTitles << tr("Name") << tr("Description");
}

TreeNodeModel::~TreeNodeModel() = default;

void TreeNodeModel::setRootNodes(const QList<TreeNode *> &roots, bool showRootChildren)
{
    beginResetModel();
    // Must run before m_roots is cleared, as it finds the trees to leave through that list.
    disconnectRoots();
    m_roots.clear();
    QList<TreeNode *> treeRoots;
    for (TreeNode *root : roots) {
        if (!root)
            continue;
        m_roots.append(root);
        // Several shown nodes of one tree: listen to that tree once.
        if (!treeRoots.contains(root->rootNode())) {
            treeRoots.append(root->rootNode());
            connectRoot(root->rootNode());
        }
    }
    m_showRootChildren = showRootChildren;
    endResetModel();
}

// While a single root fixes the columns, these titles are stored but not shown.
void TreeNodeModel::setColumnTitles(const QStringList &titles)
{
    m_columnTitles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void TreeNodeModel::disconnectRoots()
{
    for (const QPointer<TreeNode> &root : qAsConst(m_roots)) {
        // Drops each connection from that tree to this model, the lambdas included, since they
        // were made with this as their context. For a second root of the same tree nothing is left
        // to drop.
        if (root)
            disconnect(root->rootNode(), nullptr, this, nullptr);
    }
}

void TreeNodeModel::connectRoot(TreeNode *root)
{
    // Each begin is paired with its end through m_changes: the tree's
    // announcements nest, and a model that starts listening between the two
    // (its roots set from a slot the first one reached) must not end a change
    // it never began.
    connect(root, &TreeNode::nodesAboutToBeInserted, this, [this](TreeNode *parent, int first, int last) {
        const bool shown = isShown(parent);
        // NoChange is pushed too: each end signal pops one entry, so a change left out here would
        // make a later end take the wrong one.
        m_changes.push(shown ? RowsChange : NoChange);
        if (shown)
            beginInsertRows(indexOf(parent), first, last);
    });
    connect(root, &TreeNode::nodesInserted, this, [this](TreeNode *parent) { endChange(parent, false); });
    connect(root, &TreeNode::nodesAboutToBeRemoved, this, [this](TreeNode *parent, int first, int last) {
        // A shown root that goes with the rows (a page's node, when its list
        // is read again) leaves the model: no row of it may outlive it.
        QList<QPointer<TreeNode>> kept;
        // Runs while the rows are still in the tree, as isBelowRows() needs their parents and
        // positions. If rows 1 to 3 go and a shown root lies under row 2, that root is dropped and
        // the whole removal becomes a reset.
        for (const QPointer<TreeNode> &shownRoot : qAsConst(m_roots)) {
            if (!isBelowRows(shownRoot.data(), parent, first, last))
                kept.append(shownRoot);
        }
        if (kept.size() != m_roots.size()) {
            m_changes.push(ResetChange);
            beginResetModel();
            m_roots = kept;
            return;
        }
        const bool shown = isShown(parent);
        m_changes.push(shown ? RowsChange : NoChange);
        if (shown)
            beginRemoveRows(indexOf(parent), first, last);
    });
    connect(root, &TreeNode::nodesRemoved, this, [this](TreeNode *parent) {
        endChange(parent, true);
        // The container's read may have replaced its children, so it may be fetched again if it
        // still asks for it.
        m_fetching.removeAll(QPointer<TreeNode>(parent));
    });
    connect(root, &TreeNode::nodeDataChanged, this, [this](TreeNode *node) {
        // Done before the index is looked up, so that a node without a row is released from
        // m_fetching as well.
        m_fetching.removeAll(QPointer<TreeNode>(node));
        const QModelIndex first = indexOf(node);
        if (first.isValid())
            emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    });
    connect(root, &TreeNode::setCurrentNodeRequested, this, &TreeNodeModel::currentNodeRequested);
    connect(root, &QObject::destroyed, this, [this]() {
        beginResetModel();
        // Pointers to a destroyed object are already null when destroyed is emitted, so removing
        // the null entries drops it.
        m_roots.removeAll(QPointer<TreeNode>());
        endResetModel();
    });
}

void TreeNodeModel::endChange(TreeNode *parent, bool removal)
{
    if (!m_changes.isEmpty()) {
        // The last change begun is the first to end: with an outer RowsChange and an inner
        // NoChange, the inner end pops NoChange and tells the views nothing, and the outer one
        // then closes its rows.
        switch (m_changes.pop()) {
        case RowsChange:
            if (removal)
                endRemoveRows();
            else
                endInsertRows();
            break;
        case ResetChange:
            endResetModel();
            break;
        default:
            break;
        }
        return;
    }
    // The change began before this model listened: its rows were counted
    // with the change half done.
    if (isShown(parent)) {
        // No begin was passed on, so no row call can be closed; a full reset makes the views count
        // again.
        beginResetModel();
        endResetModel();
    }
}

// Climbs from node to the ancestor that is a direct child of parent; the row of that ancestor
// decides, however deep node lies. A null node gives false.
bool TreeNodeModel::isBelowRows(const TreeNode *node, const TreeNode *parent, int first, int last)
{
    for (const TreeNode *n = node; n; n = n->parentNode()) {
        if (n->parentNode() == parent) {
            const int row = parent->indexOf(n);
            return row >= first && row <= last;
        }
    }
    return false;
}

QList<TreeNode *> TreeNodeModel::topNodes() const
{
    QList<TreeNode *> nodes;
    for (const QPointer<TreeNode> &root : m_roots) {
        if (!root)
            continue;
        if (m_showRootChildren)
            nodes.append(root->childNodes());
        else
            nodes.append(root.data());
    }
    return nodes;
}

// Whether parent's children are rows of this model (parent is a shown node,
// or a root whose children are the top rows).
bool TreeNodeModel::isShown(TreeNode *node) const
{
    if (!node)
        return false;
    for (const QPointer<TreeNode> &root : m_roots) {
        if (!root)
            continue;
        // Goes up the ancestors, so a node counts at any depth below a root, whether or not a view
        // has opened its branch.
        for (TreeNode *n = node; n; n = n->parentNode()) {
            if (n == root.data())
                return true;
        }
    }
    return false;
}

TreeNode *TreeNodeModel::node(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TreeNode *>(index.internalPointer()) : nullptr;
}

// Takes off the rows of each root in turn: with roots of 2 and 3 children, row 3 becomes 1 at the
// second root and gives its child 1. Must count as topCount() and topRow() do.
TreeNode *TreeNodeModel::topNode(int row) const
{
    for (const QPointer<TreeNode> &root : m_roots) {
        if (!root || row < 0)
            continue;
        const int count = m_showRootChildren ? root->childNodes().size() : 1;
        if (row < count)
            return m_showRootChildren ? root->childNodes().at(row) : root.data();
        row -= count;
    }
    return nullptr;
}

int TreeNodeModel::topCount() const
{
    int count = 0;
    for (const QPointer<TreeNode> &root : m_roots) {
        if (root)
            count += m_showRootChildren ? root->childNodes().size() : 1;
    }
    return count;
}

// The row of node among topNodes(), or -1, without building that list: the
// views ask for the index of every node that changes.
int TreeNodeModel::topRow(const TreeNode *node) const
{
    // The reverse of topNode(): child 1 of the second root, behind a root with 2 children, is row
    // 2 + 1 = 3.
    int offset = 0;
    for (const QPointer<TreeNode> &root : m_roots) {
        if (!root)
            continue;
        if (m_showRootChildren) {
            if (node->parentNode() == root.data())
                return offset + root->indexOf(node);
            offset += root->childNodes().size();
        } else {
            if (node == root.data())
                return offset;
            ++offset;
        }
    }
    return -1;
}

QModelIndex TreeNodeModel::indexOf(TreeNode *node) const
{
    if (!node)
        return QModelIndex();
    // A root that shows its children has no row; the invalid index stands for it as the parent of
    // the top rows.
    for (const QPointer<TreeNode> &root : m_roots) {
        if (root.data() == node && m_showRootChildren)
            return QModelIndex();
    }
    const int top = topRow(node);
    if (top >= 0)
        return createIndex(top, 0, node);
    TreeNode *parent = node->parentNode();
    if (!parent || !isShown(parent))
        return QModelIndex();
    return createIndex(parent->indexOf(node), 0, node);
}

QModelIndex TreeNodeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    if (!parent.isValid()) {
        TreeNode *top = topNode(row);
        return top ? createIndex(row, column, top) : QModelIndex();
    }
    TreeNode *p = node(parent);
    if (!p || row >= p->childNodes().size())
        return QModelIndex();
    return createIndex(row, column, p->childNodes().at(row));
}

QModelIndex TreeNodeModel::parent(const QModelIndex &child) const
{
    TreeNode *n = node(child);
    // A top node may well have a parent in its own tree, but that one is outside the model, so the
    // climb ends here.
    if (!n || topRow(n) >= 0)
        return QModelIndex();
    return indexOf(n->parentNode());
}

int TreeNodeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return topCount();
    // Only column 0 carries children, as Qt's views expect; otherwise a row's subtree would appear
    // once per column.
    if (parent.column() > 0)
        return 0;
    TreeNode *p = node(parent);
    return p ? p->childNodes().size() : 0;
}

TreeNode *TreeNodeModel::columnsRoot() const
{
    // With several roots the columns could differ, so none of them decides and the model's own
    // titles are used.
    if (m_roots.size() != 1 || !m_roots.first() || m_roots.first()->columnCount() <= 0)
        return nullptr;
    return m_roots.first().data();
}

int TreeNodeModel::columnCount(const QModelIndex &) const
{
    if (const TreeNode *root = columnsRoot())
        return root->columnCount();
    // At least one column remains even with an empty title list, or no row could have an index.
    return qMax(1, m_columnTitles.size());
}

QVariant TreeNodeModel::data(const QModelIndex &index, int role) const
{
    const TreeNode *shown = node(index);
    return shown ? shown->data(index.column(), role) : QVariant();
}

QVariant TreeNodeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (const TreeNode *root = columnsRoot())
        return root->headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columnTitles.size())
        return m_columnTitles.at(section);
    return QVariant();
}

bool TreeNodeModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return !topNodes().isEmpty();
    TreeNode *p = node(parent);
    // A container not yet read counts as having children, so that a view lets the user open it,
    // which is what brings fetchMore() about.
    return p && (!p->childNodes().isEmpty() || p->canFetchMore());
}

bool TreeNodeModel::canFetchMore(const QModelIndex &parent) const
{
    TreeNode *p = node(parent);
    // A node whose read is under way answers no, or the view would start another read each time it
    // asks.
    return p && p->canFetchMore() && !m_fetching.contains(QPointer<TreeNode>(p));
}

void TreeNodeModel::fetchMore(const QModelIndex &parent)
{
    // Only an Element can be read; for any other node, or an invalid index, nothing happens.
    auto *element = qobject_cast<Element *>(node(parent));
    if (!element || !element->canFetchMore())
        return;
    // Noted before the operation starts: if the tree announces its result during the call, the
    // entry must already be there to be removed, or the node would stay blocked.
    m_fetching.append(element);
    element->performOperation(Operation::ReadChildren, nullptr, 0);
}
