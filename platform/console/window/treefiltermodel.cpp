#include "treefiltermodel.h"

#include "element.h"
#include "treenodemodel.h"

TreeFilterModel::TreeFilterModel(TreeNodeModel *source, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_source(source)
{
    setRecursiveFilteringEnabled(true);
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
    const QString title = m_source->data(sourceIndex, Qt::DisplayRole).toString();
    const auto *element = qobject_cast<const Element *>(m_source->node(sourceIndex));
    if (!element)
        return title;
    // The second column repeats the caption unless the node has a short name
    // of its own there.
    const QString name = element->data(1, Qt::DisplayRole).toString();
    if (name.isEmpty() || name == title || name == element->caption())
        return title;
    return tr("%1: %2").arg(title, name);
}

bool TreeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_filter.isEmpty())
        return true;
    const QModelIndex index = m_source->index(sourceRow, 0, sourceParent);
    return displayText(index).contains(m_filter, Qt::CaseInsensitive);
}
