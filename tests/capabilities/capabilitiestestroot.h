#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary system root for one test case: a copy of
// tests/fixtures/capabilities (the capability database), made the process's
// system root (TESK_SYSROOT) for the life of the object.
class CapabilitiesTestRoot
{
public:
    CapabilitiesTestRoot();
    ~CapabilitiesTestRoot();

    CapabilitiesTestRoot(const CapabilitiesTestRoot &) = delete;
    CapabilitiesTestRoot &operator=(const CapabilitiesTestRoot &) = delete;

    bool isValid() const { return m_valid; }

    // The capability database's file inside the root.
    static QString databaseFile() { return QStringLiteral("/var/lib/velcor/cap"); }

    QString path(const QString &absolute) const { return m_dir.path() + absolute; }
    QByteArray read(const QString &absolute) const;
    // Puts a directory in the place of the file, so that every read of it
    // fails (EISDIR), also for root.
    bool makeUnreadable(const QString &absolute);
    // Puts a file where the user-action log's folder belongs: no record can
    // be stored.
    bool breakLog();

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRoot;
    bool m_hadRoot = false;
    bool m_valid = false;
};
