#pragma once

#include "framework_export.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The console's user-action log. Each call appends one record to a file
// under the system root's /var/log; the call tells whether it was stored.
class TESK_FRAMEWORK_EXPORT MLog
{
public:
    enum MLogLogType {
        AuditSettings = 0x63,
        Capabilities = 0x73,
        UserMacLabel = 0x83,
        UserIntegrityLevel = 0x93,
        DeviceAccessRules = 0xA3,
        DeviceAccessRecords = 0xB3,
        // The console's own changes: a local user or group removed.
        LocalUserAccount = 0x13,
        LocalGroupAccount = 0x23
    };

    struct Record
    {
        int type = 0;
        bool success = false;
        QString object;
        QString text;
        QString extra;
        QDateTime time;
    };

    static MLog *instance();

    // Appends a record; false when it was not stored. Safe from any thread.
    bool writeUserLog(MLogLogType type, bool success, const QString &object, const QString &text, const QString &extra);

    // The stored records, oldest first. Damaged lines are skipped.
    QList<Record> records() const;

    // The log file inside the system root.
    static QString logFileName();

private:
    MLog() = default;
};
