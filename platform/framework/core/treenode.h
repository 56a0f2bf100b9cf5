#pragma once

#include "framework_export.h"

#include <QList>
#include <QObject>
#include <QVariant>

// A node of the console's tree.
//
// Ownership: a node owns the children that have no Qt parent (item nodes made
// by tasks) and deletes them with itself or in clearDelete(). Children that
// have a Qt parent (the fixed elements a module owns) are only detached.
// A node that is destroyed detaches itself from its parent.
//
// Changes are announced by the root node of the tree, so a model needs to
// listen to the roots only.
class TESK_FRAMEWORK_EXPORT TreeNode : public QObject
{
    Q_OBJECT
public:
    explicit TreeNode(QObject *parent = nullptr);
    // A node of the given kind named name (its object name).
    TreeNode(int nodeKind, const QString &name, QObject *parent = nullptr);
    ~TreeNode() override;

    // A number the node's owner gives meaning to (0 unless set).
    int nodeKind() const { return m_nodeKind; }
    void setNodeKind(int kind) { m_nodeKind = kind; }

    TreeNode *parentNode() const { return m_parentNode; }
    TreeNode *rootNode() const;
    const QList<TreeNode *> &childNodes() const { return m_children; }
    int indexOf(const TreeNode *child) const;

    void append(TreeNode *node);
    void append(const QList<TreeNode *> &nodes);
    // Detaches node from this node without deleting it.
    bool removeOne(TreeNode *node);
    // Removes the children and deletes those this node owns.
    void clearDelete();
    // The same, for the whole subtree below this node.
    void clearDeleteAll();
    // Detaches the children in one announcement and hands them over: the
    // caller deletes those this node owned (no Qt parent).
    QList<TreeNode *> takeChildren();
    // Hangs each node of the list under the node of this subtree whose name is
    // the node's parent name; a node may hang under one placed before it.
    // Returns the nodes that found no parent, in list order.
    QList<TreeNode *> loadTreeFromList(const QList<TreeNode *> &nodes);
    // The node of this subtree (this node included) named name, or null.
    TreeNode *findNode(const QString &name);

    virtual QString nodeName() const { return objectName(); }
    virtual QString parentNodeName() const { return QString(); }
    // True while the node has children that were never read.
    virtual bool canFetchMore() const { return false; }

    // What a model shows for the node: an invalid variant by default.
    virtual QVariant data(int column, int role) const;
    // A root node that fixes the columns of the model over its tree returns
    // their number and gives their titles in headerData(); 0 (the default)
    // leaves both to the model.
    virtual int columnCount() const { return 0; }
    virtual QVariant headerData(int section, Qt::Orientation orientation, int role) const;

    // Tells the views that this node's texts or data changed.
    void emitNodeDataChanged();
    // Asks the views to make this node current.
    void emitSetCurrentNode();

signals:
    // Emitted by the root node for any node of its tree.
    void nodesAboutToBeInserted(TreeNode *parent, int first, int last);
    void nodesInserted(TreeNode *parent);
    void nodesAboutToBeRemoved(TreeNode *parent, int first, int last);
    void nodesRemoved(TreeNode *parent);
    void nodeDataChanged(TreeNode *node);
    void setCurrentNodeRequested(TreeNode *node);

private:
    bool ownsChild(const TreeNode *child) const;
    void detachChildren(bool deleteOwned);

    // The two ints side by side: a list holds a node for each of 100,000
    // users, and a node of a few bytes more takes the next larger block.
    TreeNode *m_parentNode = nullptr;
    QList<TreeNode *> m_children;
    // Where this node last stood among its parent's children: indexOf()
    // checks it first, so the views find a node of a long list (a user
    // among 100,000) without searching the list.
    mutable int m_rowHint = -1;
    int m_nodeKind = 0;
    // The append() call that last took this node, so that a node listed
    // twice is taken once without a set of the whole list.
    quint64 m_appendCall = 0;
};
