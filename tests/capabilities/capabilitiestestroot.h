#pragma once

#include "testsystemroot.h"

// A temporary system root for one test case: a copy of
// tests/fixtures/capabilities (the capability database), made the process's
// system root (TESK_SYSROOT) for the life of the object.
class CapabilitiesTestRoot : public TestSystemRoot
{
public:
    CapabilitiesTestRoot()
        : TestSystemRoot(QStringLiteral("capabilities"))
    {
    }

    // The capability database's file inside the root.
    static QString databaseFile() { return QStringLiteral("/var/lib/velcor/cap"); }
    // Puts a folder in the place of the file, so that every read of it
    // fails (EISDIR), also for root.
    bool makeUnreadable(const QString &absolute) { return makeUnusable(absolute); }
    // Puts a file where the user-action log's folder belongs: no record can
    // be stored.
    bool breakLog() { return blockFolder(QStringLiteral("/var/log/tesk")); }
};
