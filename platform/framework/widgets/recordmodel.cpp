/*
 * Presents a vector of owned rows as a flat table and leaves cell values, editability and the
 * acceptance of edits to each row. Views read through data() and flags(), and an edit passes
 * through setData() to its row. insertRows() and removeRows() change the vector between the begin
 * and end calls that keep views and persistent indexes in step. The read-only flag blocks those
 * three editing calls, but not setRecordList().
 */
#include "recordmodel.h"

#include "record.h"

#include <iterator>

RecordModel::RecordModel(ColumnCountFunction columnCount, HeaderFunction header, RowFactory rowFactory, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columnCount(columnCount)
    , m_header(header)
    , m_rowFactory(rowFactory)
{
}

RecordModel::~RecordModel() = default;

void RecordModel::setRecordList(const QList<Record *> &records)
{
    beginResetModel();
    // Deletes the old rows before the new ones are taken, so the list must not hold rows this
    // model already owns, nor the same pointer twice.
    m_records.clear();
    m_records.reserve(records.size());
    for (Record *record : records) {
        // Null entries are skipped, since the other methods use the stored rows without a null
        // check; later rows then move up by one.
        if (record)
            m_records.emplace_back(record);
    }
    endResetModel();
}

QList<Record *> RecordModel::getRecordList() const
{
    QList<Record *> records;
    records.reserve(int(m_records.size()));
    for (const auto &record : m_records)
        records.append(record.get());
    // The pointers are borrowed: each stays valid until its row is removed, the list is replaced
    // or the model is destroyed.
    return records;
}

Record *RecordModel::record(int row) const
{
    return row >= 0 && row < int(m_records.size()) ? m_records[row].get() : nullptr;
}

bool RecordModel::isChanged() const
{
    for (const auto &record : m_records) {
        if (record->isChanged())
            return true;
    }
    return false;
}

void RecordModel::unchange()
{
    for (const auto &record : m_records)
        record->setChanged(false);
}

void RecordModel::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // The flags of the cells depend on the mode, so views must ask again. An empty table has no
    // last cell to name.
    if (!m_records.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

int RecordModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_records.size());
}

int RecordModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_columnCount ? 0 : m_columnCount();
}

QVariant RecordModel::data(const QModelIndex &index, int role) const
{
    const Record *row = index.isValid() ? record(index.row()) : nullptr;
    return row ? row->data(index.column(), role) : QVariant();
}

QVariant RecordModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The range check keeps the header function from being called with a section it has no column
    // for.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_header && section >= 0 && section < columnCount())
        return m_header(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    const Record *row = index.isValid() ? record(index.row()) : nullptr;
    if (row && !m_readOnly && row->isEditable(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool RecordModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    Record *row = index.isValid() ? record(index.row()) : nullptr;
    if (!row || m_readOnly || role != Qt::EditRole || !row->isEditable(index.column()))
        return false;
    if (!row->setData(index.column(), value))
        return false;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

bool RecordModel::insertRows(int row, int count, const QModelIndex &parent)
{
    if (!m_rowFactory || m_readOnly || parent.isValid() || row < 0 || row > rowCount() || count < 1)
        return false;
    // The new rows are made before the insertion is announced: if the factory returns null, the
    // table is still untouched and the rows made so far are deleted with this vector.
    std::vector<std::unique_ptr<Record>> fresh;
    for (int i = 0; i < count; ++i) {
        fresh.emplace_back(m_rowFactory());
        if (!fresh.back())
            return false;
    }
    // The last row is inclusive: three rows inserted at 2 are announced as 2 to 4.
    beginInsertRows(parent, row, row + count - 1);
    // The owning pointers cannot be copied, so they are moved into place.
    m_records.insert(m_records.begin() + row, std::make_move_iterator(fresh.begin()),
                     std::make_move_iterator(fresh.end()));
    endInsertRows();
    return true;
}

bool RecordModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // With five rows, removing two from row 3 passes, while removing three is refused as a whole.
    if (m_readOnly || parent.isValid() || row < 0 || count < 1 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Erasing the owning pointers deletes the rows, so pointers to them from record() or
    // getRecordList() end here.
    m_records.erase(m_records.begin() + row, m_records.begin() + row + count);
    endRemoveRows();
    return true;
}
