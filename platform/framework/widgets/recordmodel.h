#pragma once

#include "framework_export.h"

#include <QAbstractTableModel>
#include <QList>

#include <memory>
#include <vector>

class Record;

// A table model over a list of Record rows, which it owns. The columns are
// given by two plain functions of the row class (their number and titles);
// the rows answer data, edits and flags themselves.
//
// With a row factory the model can make new rows (insertRows), for tables
// whose page lets the user add rows; without one it only shows and edits the
// rows it was given. Removing rows works either way.
class TESK_FRAMEWORK_EXPORT RecordModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using ColumnCountFunction = int (*)();
    using HeaderFunction = QString (*)(int section);
    using RowFactory = Record *(*)();

    RecordModel(ColumnCountFunction columnCount, HeaderFunction header, RowFactory rowFactory = nullptr,
                QObject *parent = nullptr);
    ~RecordModel() override;

    // Replaces the rows; the model takes the new ones over and deletes the
    // old ones.
    void setRecordList(const QList<Record *> &records);
    // The rows, in table order; the model keeps them.
    QList<Record *> getRecordList() const;
    Record *record(int row) const;

    // Whether any row reports a change.
    bool isChanged() const;
    // Clears the changed flag of every row.
    void unchange();

    bool canCreateRows() const { return m_rowFactory != nullptr; }
    // A read-only model refuses every edit and offers no editable cell.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Hands an edit-role value to the row; a taken value may change other
    // columns of the row too, so the whole row is announced.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

private:
    ColumnCountFunction m_columnCount;
    HeaderFunction m_header;
    RowFactory m_rowFactory;
    std::vector<std::unique_ptr<Record>> m_records;
    bool m_readOnly = false;
};
