#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The locks of the account files, taken as shadow's own tools (useradd,
// usermod, userdel, lckpwdf) take them, and held while the object lives:
//
// 0. flock() on /var/lib/velcor/accounts.change.lock, the lock that every
//    change of an account's security entries holds (the frame's
//    AccountLock), so that none is stored for an account being removed;
// 1. flock() on /etc/.pwd.lock, against the console's own writers (other
//    threads and console processes; fcntl locks do not exclude threads);
// 2. the fcntl() lock on the same file that lckpwdf() takes, waited for
//    up to 15 seconds as lckpwdf() does;
// 3. for each file to be written, in the order given (shadow's: passwd,
//    shadow, group, gshadow), the lock made by a link: "<file>.<pid>" holds
//    the process id and is linked to "<file>.lock", which fails while
//    another process holds it. A lock whose process is gone is taken over.
//
// All paths are mapped into the system root. A lock held by a live process
// is waited for a short while, then the whole lock fails with a message
// that names the file and the process; what was taken is given back.
class AccountFilesLock
{
public:
    // files: the system paths of the account files that will be written.
    explicit AccountFilesLock(const QStringList &files);
    ~AccountFilesLock();

    AccountFilesLock(const AccountFilesLock &) = delete;
    AccountFilesLock &operator=(const AccountFilesLock &) = delete;

    bool isLocked() const { return m_error.isEmpty(); }
    // The translated reason when not locked.
    QString errorString() const { return m_error; }

    // The lock file that lckpwdf() and the console share, inside the root.
    static QString lockFileName();

private:
    bool lockShared();
    bool lockFile(const QString &file);
    void release();

    int m_changeFd = -1;
    int m_fd = -1;
    std::vector<QByteArray> m_linkLocks;
    QString m_error;
};
