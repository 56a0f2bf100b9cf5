#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class AbstractTask;

// The console's change lock of one or more databases, held across a check
// and the write it guards ("no entry of that name yet", then the put), so
// that no other task of this process and no other process changes the
// database in between.
//
// Each database has a lock file of its own (an absolute system path, mapped
// into the system root here), locked with flock(): threads of one process
// that lock through separate descriptors exclude each other as processes do.
// Whatever order the caller names them in, the files are locked in one fixed
// order (their sorted mapped paths), so two tasks that need the same
// databases never wait for each other crosswise. The locks are released,
// in reverse order, when the object goes.
//
// The lock files are separate from the files the database libraries lock
// for their own writes: a task holds its change lock while the library
// takes and drops its own, and a library never waits for a change lock.
class DatabaseLock
{
public:
    explicit DatabaseLock(const QStringList &lockFiles);
    ~DatabaseLock();

    DatabaseLock(const DatabaseLock &) = delete;
    DatabaseLock &operator=(const DatabaseLock &) = delete;

    // Whether every lock is held.
    bool isLocked() const { return m_error == 0; }
    // The errno of the lock that failed (0 when all are held) and its file.
    int error() const { return m_error; }
    QString failedFile() const { return m_failedFile; }

    // Locks lockFiles or ends the task as failed with "Internal error: %1"
    // around the lock's text and the error. Returns whether the lock is held;
    // the caller keeps the object alive for as long as it checks and writes.
    static bool lockOrFail(AbstractTask *task, const DatabaseLock &lock);

private:
    std::vector<int> m_descriptors;
    int m_error = 0;
    QString m_failedFile;
};
