#include "databaselock.h"

#include "filerewrite.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <cerrno>

DatabaseLock::DatabaseLock(const QStringList &lockFiles)
{
    QStringList paths;
    for (const QString &file : lockFiles)
        paths.append(SystemRoot::path(file));
    paths.sort();
    // A file named twice would get two descriptors, which exclude each other.
    paths.removeDuplicates();
    for (const QString &path : paths) {
        const QByteArray encoded = QFile::encodeName(path);
        int fd = tesk_lock(encoded.constData());
        // A fresh system root has no database folder yet.
        if (fd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(path).absolutePath()))
            fd = tesk_lock(encoded.constData());
        if (fd < 0) {
            // isLocked() tests for 0, so a failure without errno becomes EIO.
            m_error = errno ? errno : EIO;
            m_failedFile = path;
            break;
        }
        m_descriptors.push_back(fd);
    }
}

DatabaseLock::~DatabaseLock()
{
    for (auto it = m_descriptors.rbegin(); it != m_descriptors.rend(); ++it)
        tesk_unlock(*it);
}

bool DatabaseLock::lockOrFail(AbstractTask *task, const DatabaseLock &lock)
{
    if (lock.isLocked())
        return true;
    TaskConventions::fail(
        task,
        TaskConventions::internalError(
            QObject::tr("flock( \"%1\" ) != 0\n%2").arg(lock.failedFile(), TaskConventions::errorText(lock.error()))));
    return false;
}
