#pragma once

#include "mlog.h"

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QVector>

// The user-action log (MLog) as a table, newest record first: time, type by
// name, object, new setting, success. The new setting is shown in the
// reader's words (UserActionLogText) where its stored form can be read, the
// stored text in its tool tip; a text that cannot be read is shown as
// stored. refresh() reads the log again only when its file changed, so the
// window may call it after every task.
class UserActionLogModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TimeColumn, TypeColumn, ObjectColumn, SettingColumn, SuccessColumn, ColumnCount };
    // The record's type number, in every column.
    static constexpr int TypeRole = Qt::UserRole + 1;
    // The new setting as the log stores it (the setting column).
    static constexpr int StoredTextRole = Qt::UserRole + 2;

    explicit UserActionLogModel(QObject *parent = nullptr);
    ~UserActionLogModel() override;

    // The translated name of a record type; "0x.." for one no part names.
    static QString typeName(int type);
    // The types the system writes, in the order the type filter lists them.
    static QList<int> knownTypes();

    void refresh();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<MLog::Record> m_records; // newest first
    QVector<QString> m_settings;   // each record's setting as shown
    // The log file as last read: a change of either means new records.
    qint64 m_size = -1;
    QDateTime m_modified;
};
