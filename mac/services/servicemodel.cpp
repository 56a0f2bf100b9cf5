/*
 * Shows a list of services as a flat two-column table and keeps the user's changes to the check
 * boxes. setServices() replaces the rows, the view edits them through setData(), and services()
 * returns the list with those edits. Nothing is written to a service from here: an edit changes
 * m_services and no more, so the caller has to fetch the list to apply it.
 */
#include "servicemodel.h"

namespace {
enum Column { NameColumn = 0, MacColumn = 1, ColumnCount = 2 };
}

ServiceModel::ServiceModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ServiceModel::~ServiceModel() = default;

int ServiceModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_services.size();
}

int ServiceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ServiceModel::data(const QModelIndex &index, int role) const
{
    // This also refuses an index of another model or one out of range, so at() below gets a row
    // that exists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const Mac::ServiceInfo &service = m_services.at(index.row());
    // Tested before the column, so both cells of a row show the same tool tip.
    if (role == Qt::ToolTipRole)
        return service.message;
    if (index.column() == NameColumn && role == Qt::DisplayRole)
        return service.name;
    if (index.column() == MacColumn && role == Qt::CheckStateRole)
        return service.enabled ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

QVariant ServiceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == NameColumn)
            return tr("Service");
        if (section == MacColumn)
            return tr("MAC");
    }
    return QVariant();
}

Qt::ItemFlags ServiceModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == MacColumn)
        result |= Qt::ItemIsUserCheckable;
    // Applies to both cells of the row; without the enabled flag the view does not let the user
    // toggle the box.
    if (m_services.at(index.row()).hasError)
        result &= ~Qt::ItemIsEnabled;
    return result;
}

bool ServiceModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.column() != MacColumn || role != Qt::CheckStateRole)
        return false;
    // Only Qt::Checked (2) turns the mode on; Qt::PartiallyChecked (1) and Qt::Unchecked (0) both
    // store false.
    m_services[index.row()].enabled = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

void ServiceModel::setServices(const Mac::ServiceInfoList &services)
{
    // The list must change between the begin and end calls, because the row count may differ and
    // views have to drop their old indexes.
    beginResetModel();
    m_services = services;
    endResetModel();
}

Mac::ServiceInfoList ServiceModel::services() const
{
    return m_services;
}
