#pragma once

#include "databaselock.h"

#include <QString>

class AbstractTask;

// The lock that a change of one account's security entries (capabilities,
// MAC label and integrity level, audit settings) holds from its check to
// its put: the change lock /var/lib/velcor/accounts.change.lock (a
// DatabaseLock, so every administrator who may change the databases may
// take it), which the console's removal of users and groups holds from its
// check to its last write of the account files.
//
// Under the lock the change checks that the account is still there. A
// change that comes after a removal finds no account and stores nothing; one
// that comes before is stored, and the removal's cascade then drops it. So
// no entry outlives its account (a later account of that name would inherit
// it).
class AccountLock
{
public:
    enum Kind { User, Group };

    AccountLock(Kind kind, const QString &name);

    AccountLock(const AccountLock &) = delete;
    AccountLock &operator=(const AccountLock &) = delete;

    bool isLocked() const { return m_lock.isLocked(); }
    // Whether the account exists, as read under the lock.
    bool accountExists() const { return m_exists; }

    // Holds the lock and the account exists, or ends the task as failed:
    // "Internal error: flock( ... )" around the error, or the account is
    // not there. The caller keeps the object alive until its put returned.
    static bool lockOrFail(AbstractTask *task, const AccountLock &lock);

    // The lock file, a system path.
    static QString lockFileName();

private:
    Kind m_kind;
    QString m_name;
    DatabaseLock m_lock;
    QString m_readError;
    bool m_exists = false;
};
