#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary system root for one test case: a copy of tests/fixtures/audit
// (the audit database), made the process's system root (TESK_SYSROOT) for
// the life of the object.
class AuditTestRoot
{
public:
    AuditTestRoot();
    ~AuditTestRoot();

    AuditTestRoot(const AuditTestRoot &) = delete;
    AuditTestRoot &operator=(const AuditTestRoot &) = delete;

    bool isValid() const { return m_valid; }

    static QString databaseFile() { return QStringLiteral("/var/lib/velcor/aud"); }
    static QString logFile() { return QStringLiteral("/var/log/tesk/user-actions.log"); }

    // The absolute system path inside this root.
    QString path(const QString &absolute) const;
    QByteArray read(const QString &absolute) const;
    bool write(const QString &absolute, const QByteArray &content);
    // Puts a directory in the place of the file, so that every open of it
    // fails (EISDIR), also for root.
    bool makeUnusable(const QString &absolute);
    // Every later change of the audit database fails (its lock file cannot
    // be opened), while reads still work.
    bool breakDatabaseWrites() { return makeUnusable(databaseFile() + QStringLiteral(".lock")); }
    // Every later user-action log record fails.
    bool breakLog() { return makeUnusable(logFile()); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previousRoot;
    bool m_hadRoot = false;
    bool m_valid = false;
};
