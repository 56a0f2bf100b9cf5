/*
 * Exercises the child list of a tree node: who deletes a child, what moves it between parents,
 * which row it has and what the root hears about it. The cases build small trees, change them
 * through append, removeOne, clearDelete or loadTreeFromList, then compare child lists, rows and
 * signal counts. A node made without a QObject owner goes with its tree parent, so the tests
 * delete by hand just the nodes that end up outside a tree.
 */
#include "treenode.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A node that names its parent, as elements do.
class NamedNode : public TreeNode
{
public:
    NamedNode(const QString &name, const QString &parentName = QString(), QObject *owner = nullptr)
        : TreeNode(owner)
        , m_parentName(parentName)
    {
        // The object name is what nodeName() is expected to give back, so loadTreeFromList can
        // match another node's parentNodeName() against it.
        setObjectName(name);
    }
    QString parentNodeName() const override { return m_parentName; }

private:
    QString m_parentName;
};

QStringList names(const QList<TreeNode *> &nodes)
{
    QStringList result;
    for (const TreeNode *node : nodes)
        result << node->nodeName();
    return result;
}

} // namespace

class tst_TreeNode : public QObject
{
    Q_OBJECT
private slots:
    void clearDeleteKeepsModuleOwnedNodes();
    void clearDeleteAllReachesTheSubtree();
    void destroyedNodeLeavesItsParent();
    void appendMovesANode();
    void indexOfFollowsRemovalsAndMoves();
    void rootAnnouncesEveryChange();
    void loadTreeFromList();
};

void tst_TreeNode::clearDeleteKeepsModuleOwnedNodes()
{
    // Declared before the tree node, so it is destroyed after it: the node it owns is still alive
    // when the parent's destructor runs.
    QObject module;
    TreeNode parent;
    // QPointer turns null when its object is destroyed, which is how the test sees deletion
    // without touching a dead pointer.
    QPointer<TreeNode> owned = new TreeNode;
    QPointer<TreeNode> fixed = new TreeNode(&module);
    parent.append({owned.data(), fixed.data()});
    QCOMPARE(parent.childNodes().size(), 2);
    QCOMPARE(owned->parentNode(), &parent);

    // The node without an owner is deleted; the one owned by the module is only detached, and so
    // can be appended again below.
    parent.clearDelete();
    QVERIFY(parent.childNodes().isEmpty());
    QVERIFY(!owned);
    QVERIFY(fixed);
    QCOMPARE(fixed->parentNode(), nullptr);

    // A destroyed parent deletes its own children too, and detaches the rest.
    auto *again = new TreeNode;
    QPointer<TreeNode> child = new TreeNode;
    again->append({child.data(), fixed.data()});
    delete again;
    QVERIFY(!child);
    QVERIFY(fixed);
    QCOMPARE(fixed->parentNode(), nullptr);
}

void tst_TreeNode::clearDeleteAllReachesTheSubtree()
{
    QObject module;
    TreeNode root;
    auto *fixed = new TreeNode(&module);
    QPointer<TreeNode> item = new TreeNode;
    // The item has no owner and sits under a node that must not be deleted, so it goes only if the
    // clearing descends past that node.
    fixed->append(item.data());
    root.append(fixed);

    root.clearDeleteAll();
    QVERIFY(root.childNodes().isEmpty());
    // The fixed node survives, emptied of the items under it.
    QVERIFY(fixed->childNodes().isEmpty());
    QVERIFY(!item);
}

void tst_TreeNode::destroyedNodeLeavesItsParent()
{
    TreeNode parent;
    auto *first = new TreeNode;
    auto *second = new TreeNode;
    parent.append({first, second});
    // Attached after the append, so the one signal counted below comes from the deletion alone.
    QSignalSpy removed(&parent, &TreeNode::nodesAboutToBeRemoved);
    delete first;
    QCOMPARE(parent.childNodes(), QList<TreeNode *>{second});
    QCOMPARE(removed.size(), 1);
    // Argument 1 is the first row leaving; the deleted node stood at row 0.
    QCOMPARE(removed.first().at(1).toInt(), 0);
}

void tst_TreeNode::appendMovesANode()
{
    TreeNode a;
    TreeNode b;
    auto *node = new TreeNode;
    a.append(node);
    // No removal from the old parent comes first: append itself must take the node out of there.
    b.append(node);
    QVERIFY(a.childNodes().isEmpty());
    QCOMPARE(b.childNodes(), QList<TreeNode *>{node});
    // Null, the node itself and duplicates are ignored.
    b.append({nullptr, &b, node});
    QCOMPARE(b.childNodes().size(), 1);
    // A node listed twice is appended once, where it first stands.
    auto *other = new TreeNode;
    // The list starts as {node}. Leaving node in place would give {node, other}; the expected
    // {other, node} shows that a listed child moves to its place in the list.
    b.append({other, node, other});
    QCOMPARE(b.childNodes(), (QList<TreeNode *>{other, node}));
    // Another node's own list of children, which shrinks as they leave it,
    // moves whole and in order; a node's own list keeps it as it was.
    a.append(b.childNodes());
    QVERIFY(b.childNodes().isEmpty());
    QCOMPARE(a.childNodes(), (QList<TreeNode *>{other, node}));
    QCOMPARE(a.indexOf(node), 1);
    a.append(a.childNodes());
    QCOMPARE(a.childNodes(), (QList<TreeNode *>{other, node}));
    QCOMPARE(a.indexOf(other), 0);
}

// The views ask for a node's row on every change; the row a node last had
// must never be answered once the list changed around it.
void tst_TreeNode::indexOfFollowsRemovalsAndMoves()
{
    TreeNode parent;
    TreeNode other;
    // Keeps the original order as a fixed reference while the rows in the parent shift.
    QList<TreeNode *> nodes;
    for (int i = 0; i < 4; ++i)
        nodes.append(new TreeNode);
    parent.append(nodes);
    // Asking for every row first gives each node a last known row, which the removal below makes
    // stale for the nodes behind it.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(parent.indexOf(nodes.at(i)), i);
    // removeOne detaches without deleting, so the node can be appended again later. Rows 2 and 3
    // close up to 1 and 2.
    QVERIFY(parent.removeOne(nodes.at(1)));
    QCOMPARE(parent.indexOf(nodes.at(1)), -1);
    QCOMPARE(parent.indexOf(nodes.at(2)), 1);
    QCOMPARE(parent.indexOf(nodes.at(3)), 2);
    other.append(nodes.at(3));
    QCOMPARE(parent.indexOf(nodes.at(3)), -1);
    QCOMPARE(other.indexOf(nodes.at(3)), 0);
    // The parent holds nodes 0 and 2 by now, so the returning node 1 lands at row 2, not at its
    // old row 1.
    parent.append(nodes.at(1));
    QCOMPARE(parent.indexOf(nodes.at(1)), 2);
    QCOMPARE(parent.indexOf(nodes.at(0)), 0);
    QCOMPARE(parent.indexOf(nullptr), -1);
    // removeOne finds the node by its row too: the right one leaves.
    QVERIFY(parent.removeOne(nodes.at(2)));
    QCOMPARE(parent.childNodes(), (QList<TreeNode *>{nodes.at(0), nodes.at(1)}));
    // Node 3 belongs to the other parent, so there is nothing to remove here.
    QVERIFY(!parent.removeOne(nodes.at(3)));
    // It left its parent and has no owner, so nothing else would delete it; the remaining nodes go
    // with their parents.
    delete nodes.at(2);
}

void tst_TreeNode::rootAnnouncesEveryChange()
{
    TreeNode root;
    auto *middle = new TreeNode;
    // Done before the spies exist, so they count only what happens below the middle node.
    root.append(middle);

    QSignalSpy aboutToInsert(&root, &TreeNode::nodesAboutToBeInserted);
    QSignalSpy inserted(&root, &TreeNode::nodesInserted);
    QSignalSpy aboutToRemove(&root, &TreeNode::nodesAboutToBeRemoved);
    QSignalSpy dataChanged(&root, &TreeNode::nodeDataChanged);
    QSignalSpy current(&root, &TreeNode::setCurrentNodeRequested);

    auto *leaf1 = new TreeNode;
    auto *leaf2 = new TreeNode;
    // Two nodes in one call make one announcement with the range 0 to 1. The first argument names
    // the node whose list changes, although the signal comes from the root.
    middle->append({leaf1, leaf2});
    QCOMPARE(aboutToInsert.size(), 1);
    QCOMPARE(aboutToInsert.first().at(0).value<TreeNode *>(), middle);
    QCOMPARE(aboutToInsert.first().at(1).toInt(), 0);
    QCOMPARE(aboutToInsert.first().at(2).toInt(), 1);
    QCOMPARE(inserted.size(), 1);

    QVERIFY(middle->removeOne(leaf1));
    // The second attempt returns false and must stay silent: the removal count below is still 1.
    QVERIFY(!middle->removeOne(leaf1));
    QCOMPARE(aboutToRemove.size(), 1);
    QCOMPARE(aboutToRemove.first().at(1).toInt(), 0);
    delete leaf1;

    // Sent from two levels down, and expected at the root with the leaf itself as argument.
    leaf2->emitNodeDataChanged();
    leaf2->emitSetCurrentNode();
    QCOMPARE(dataChanged.size(), 1);
    QCOMPARE(dataChanged.first().first().value<TreeNode *>(), leaf2);
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first().first().value<TreeNode *>(), leaf2);
}

void tst_TreeNode::loadTreeFromList()
{
    NamedNode top(QStringLiteral("Top"));
    auto *early = new NamedNode(QStringLiteral("Leaf"), QStringLiteral("Middle"));
    auto *middle = new NamedNode(QStringLiteral("Middle"), QStringLiteral("Top"));
    auto *orphan = new NamedNode(QStringLiteral("Orphan"), QStringLiteral("Nowhere"));
    auto *self = new NamedNode(QStringLiteral("Self"), QStringLiteral("Self"));
    auto *second = new NamedNode(QStringLiteral("Second"), QStringLiteral("Top"));

    // "Leaf" comes before the node it hangs under.
    const QList<TreeNode *> rest = top.loadTreeFromList({early, middle, orphan, self, second});
    // Nodes that found no place come back in input order: one names an unknown parent, the other
    // names itself and would form a cycle.
    QCOMPARE(rest, (QList<TreeNode *>{orphan, self}));
    QCOMPARE(names(top.childNodes()), (QStringList{"Middle", "Second"}));
    QCOMPARE(names(middle->childNodes()), QStringList{"Leaf"});
    // A grandchild of the top node, so the search has to go deeper than the direct children.
    QCOMPARE(top.findNode(QStringLiteral("Leaf")), early);
    QCOMPARE(top.findNode(QStringLiteral("Orphan")), nullptr);
    // Nodes handed back are still the caller's to delete; the placed ones go with the top node.
    delete orphan;
    delete self;
}

QTEST_GUILESS_MAIN(tst_TreeNode)
#include "tst_treenode.moc"
