#pragma once

#include "testsystemroot.h"

// A temporary system root for one test case: a copy of tests/fixtures/audit
// (the audit database), made the process's system root (TESK_SYSROOT) for
// the life of the object.
class AuditTestRoot : public TestSystemRoot
{
public:
    AuditTestRoot()
        : TestSystemRoot(QStringLiteral("audit"))
    {
    }

    static QString databaseFile() { return QStringLiteral("/var/lib/velcor/aud"); }
    static QString logFile() { return QStringLiteral("/var/log/tesk/user-actions.log"); }

    // Every later change of the audit database fails (its lock file cannot
    // be opened), while reads still work.
    bool breakDatabaseWrites() { return makeUnusable(databaseFile() + QStringLiteral(".lock")); }
    // Every later user-action log record fails.
    bool breakLog() { return makeUnusable(logFile()); }
};
