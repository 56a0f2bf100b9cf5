#include "treefiltermodel.h"

#include "element.h"
#include "treenode.h"
#include "treenodemodel.h"

TreeFilterModel::TreeFilterModel(TreeNodeModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setRecursiveFilteringEnabled(true);
    // What the filter decided is forgotten at every change of the tree,
    // before the proxy's own handling of it asks again: connected first.
    const auto forget = [this]() { m_shown.clear(); };
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, forget);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, forget);
    connect(source, &QAbstractItemModel::rowsInserted, this, forget);
    connect(source, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(source, &QAbstractItemModel::dataChanged, this, forget);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, forget);
    connect(source, &QAbstractItemModel::modelReset, this, forget);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, forget);
    setSourceModel(source);
}

TreeFilterModel::~TreeFilterModel() = default;

TreeNode *TreeFilterModel::node(const QModelIndex &index) const
{
    return m_source->node(mapToSource(index));
}

QModelIndex TreeFilterModel::indexOf(TreeNode *node) const
{
    return mapFromSource(m_source->indexOf(node));
}

void TreeFilterModel::setFilterText(const QString &text)
{
    const QString filter = text.trimmed();
    if (filter == m_filter)
        return;
    // One reset, not the rows that leave and come one range at a time: with
    // thousands of users the view would lay out the tree again for each.
    beginResetModel();
    m_filter = filter;
    m_shown.clear();
    endResetModel();
}

QVariant TreeFilterModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.column() == 0)
        return displayText(mapToSource(index));
    return QSortFilterProxyModel::data(index, role);
}

QString TreeFilterModel::displayText(const QModelIndex &sourceIndex) const
{
    const TreeNode *shown = m_source->node(sourceIndex);
    return shown ? displayText(shown) : QString();
}

QString TreeFilterModel::displayText(const TreeNode *node) const
{
    const QString title = node->data(0, Qt::DisplayRole).toString();
    const auto *element = qobject_cast<const Element *>(node);
    if (!element)
        return title;
    // The second column repeats the caption unless the node has a short name
    // of its own there.
    const QString name = element->data(1, Qt::DisplayRole).toString();
    if (name.isEmpty() || name == title || name == element->caption())
        return title;
    return tr("%1: %2").arg(title, name);
}

bool TreeFilterModel::shows(const TreeNode *node) const
{
    // Each node is decided once per filter and tree: the proxy asks again
    // for every level above a match, which with 10,000 users took longer
    // than the window may stall.
    const auto known = m_shown.constFind(node);
    if (known != m_shown.constEnd())
        return known.value();
    // The title alone decides most rows, without the short name and the
    // caption that the whole text needs.
    bool shown = node->data(0, Qt::DisplayRole).toString().contains(m_filter, Qt::CaseInsensitive)
                 || displayText(node).contains(m_filter, Qt::CaseInsensitive);
    for (int i = 0; !shown && i < node->childNodes().size(); ++i)
        shown = shows(node->childNodes().at(i));
    m_shown.insert(node, shown);
    return shown;
}

bool TreeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    const TreeNode *row = m_source->node(m_source->index(sourceRow, 0, sourceParent));
    return row && shows(row);
}
