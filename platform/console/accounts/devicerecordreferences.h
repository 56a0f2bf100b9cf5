#pragma once

#include <QString>
#include <QStringList>

// The stored device access control records, seen by the removal of a user
// or group: a record that names a removed account makes every later commit
// of the device rules fail, so the removal is refused while one does.
//
// The object holds the records' storage lock for its life, so that no
// record naming the account can be stored between this check and the
// removal it guards.
class DeviceRecordReferences
{
public:
    DeviceRecordReferences();
    ~DeviceRecordReferences();
    DeviceRecordReferences(const DeviceRecordReferences &) = delete;
    DeviceRecordReferences &operator=(const DeviceRecordReferences &) = delete;

    // Why the records cannot be looked at; empty when they were read.
    QString error() const { return m_error; }
    // Why the user or group cannot be removed: the records that name it.
    // Empty when none does.
    QString userRefusal(const QString &user) const;
    QString groupRefusal(const QString &group) const;

private:
    struct Record
    {
        QString name;
        QString user;
        QString group;
    };
    QList<Record> m_records;
    QString m_error;
    int m_lock = -1;
};
