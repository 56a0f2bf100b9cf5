#pragma once

#include <QHash>
#include <QSortFilterProxyModel>

class TreeNode;
class TreeNodeModel;

// The window's view of the console tree: column 0's text is the node's
// title, followed by its short name where the node has one of its own
// in the second column (a category "2" shows "2: Engineering"), so a narrow
// tree pane still tells items apart. A filter text keeps the nodes whose text
// holds it, case-insensitively, with their parents. A new filter text resets
// the model: the views lose their expansions and current index.
class TreeFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TreeFilterModel(TreeNodeModel *source, QObject *parent = nullptr);
    ~TreeFilterModel() override;

    TreeNode *node(const QModelIndex &index) const;
    // Invalid when the node is not shown (filtered out, or not in the tree).
    QModelIndex indexOf(TreeNode *node) const;

    void setFilterText(const QString &text);
    QString filterText() const { return m_filter; }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString displayText(const QModelIndex &sourceIndex) const;
    QString displayText(const TreeNode *node) const;
    // Whether node's text or a text below it holds the filter.
    bool shows(const TreeNode *node) const;

    TreeNodeModel *m_source;
    QString m_filter;
    // shows() for the nodes asked since the filter or the tree changed.
    mutable QHash<const TreeNode *, bool> m_shown;
};
