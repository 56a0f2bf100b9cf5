#pragma once

#include "framework_export.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPointer>
#include <QStack>

class TreeNode;

// An item model over trees of TreeNode. Nodes give their texts and icons
// through TreeNode::data() (elements through Element::data()); a single root
// that fixes its columns (TreeNode::columnCount()) gives the column count and
// titles, otherwise the titles set here count; a container that was never read can be fetched,
// which sends it code 8.
class TESK_FRAMEWORK_EXPORT TreeNodeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TreeNodeModel(QObject *parent = nullptr);
    ~TreeNodeModel() override;

    // The top nodes shown. A root given here shows its children when
    // showRootChildren is true (a container's list page), else itself.
    void setRootNodes(const QList<TreeNode *> &roots, bool showRootChildren = false);
    void setColumnTitles(const QStringList &titles);

    TreeNode *node(const QModelIndex &index) const;
    QModelIndex indexOf(TreeNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    void currentNodeRequested(TreeNode *node);

private:
    QList<TreeNode *> topNodes() const;
    // The one root shown when it fixes the columns itself, else null.
    TreeNode *columnsRoot() const;
    void connectRoot(TreeNode *root);
    void disconnectRoots();
    // Ends the tree's change whose begin this model passed on, if it did.
    void endChange(TreeNode *parent, bool removal);
    // Whether node is one of parent's children first to last, or below one.
    static bool isBelowRows(const TreeNode *node, const TreeNode *parent, int first, int last);
    bool isShown(TreeNode *node) const;

    int topRow(const TreeNode *node) const;
    // The top node at row and the number of top nodes, without building
    // topNodes(): a view asks for them for every row it shows or updates.
    TreeNode *topNode(int row) const;
    int topCount() const;

    QList<QPointer<TreeNode>> m_roots;
    bool m_showRootChildren = false;
    QStringList m_columnTitles;
    QList<QPointer<TreeNode>> m_fetching;
    // For each change of the tree under way, outermost first: what this
    // model began for it.
    enum Change { NoChange, RowsChange, ResetChange };
    QStack<Change> m_changes;
};
