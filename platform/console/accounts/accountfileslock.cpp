#include "accountfileslock.h"

#include "filerewrite.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a lock of another live process is waited for (3 s): shadow's
// tools hold theirs for a moment only, but on a loaded machine a moment
// can be a second; shadow itself waits longer still.
constexpr int linkLockTries = 150;
constexpr useconds_t linkLockPause = 20 * 1000;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The process id written in a lock file, or 0.
pid_t lockHolder(const QByteArray &lock)
{
    const int fd = ::open(lock.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0)
        return 0;
    const long pid = std::strtol(text, nullptr, 10);
    return pid > 0 ? pid_t(pid) : 0;
}

bool isAlive(pid_t pid)
{
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

QString AccountFilesLock::lockFileName()
{
    return SystemRoot::path(QStringLiteral("/etc/.pwd.lock"));
}

AccountFilesLock::AccountFilesLock(const QStringList &files)
{
    if (!lockShared())
        return;
    for (const QString &file : files) {
        if (!lockFile(file)) {
            release();
            return;
        }
    }
}

AccountFilesLock::~AccountFilesLock()
{
    release();
}

void AccountFilesLock::release()
{
    // In reverse order, as taken.
    for (auto it = m_linkLocks.rbegin(); it != m_linkLocks.rend(); ++it)
        ::unlink(it->constData());
    m_linkLocks.clear();
    if (m_fd >= 0)
        tesk_unlock(m_fd);
    m_fd = -1;
    if (m_changeFd >= 0)
        tesk_unlock(m_changeFd);
    m_changeFd = -1;
}

bool AccountFilesLock::lockShared()
{
    // First the lock that a change of an account's security entries takes
    // (the frame's AccountLock): none is stored between the check that the
    // account is there and its removal.
    const QString change = SystemRoot::path(QStringLiteral("/var/lib/velcor/accounts.change.lock"));
    m_changeFd = tesk_lock(QFile::encodeName(change).constData());
    if (m_changeFd < 0 && errno == ENOENT && QDir().mkpath(QFileInfo(change).absolutePath()))
        m_changeFd = tesk_lock(QFile::encodeName(change).constData());
    if (m_changeFd < 0) {
        m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2").arg(change, systemError(errno));
        return false;
    }
    const QString name = lockFileName();
    m_fd = tesk_lock(QFile::encodeName(name).constData());
    if (m_fd < 0) {
        m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2").arg(name, systemError(errno));
        return false;
    }
    struct flock region = {};
    region.l_type = F_WRLCK;
    region.l_whence = SEEK_SET;
    for (int attempt = 0;; ++attempt) {
        if (::fcntl(m_fd, F_SETLK, &region) == 0)
            return true;
        if ((errno != EACCES && errno != EAGAIN && errno != EINTR) || attempt >= 150) {
            const int error = errno == EINTR ? EAGAIN : errno;
            m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2").arg(name, systemError(error));
            tesk_unlock(m_fd);
            m_fd = -1;
            return false;
        }
        ::usleep(100 * 1000);
    }
}

bool AccountFilesLock::lockFile(const QString &file)
{
    // The lock is named after the file as shadow's tools name it (a passwd
    // that is a link still has its lock beside the link), in its folder as
    // resolved inside the root.
    const QFileInfo given(file);
    const QString path = SystemRoot::path(given.path()) + QLatin1Char('/') + given.fileName();
    const QByteArray lock = QFile::encodeName(path + QStringLiteral(".lock"));
    const QByteArray own = QFile::encodeName(path) + '.' + QByteArray::number(qint64(::getpid()));
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const int fd = ::open(own.constData(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                      .arg(QFile::decodeName(lock), systemError(errno));
        return false;
    }
    const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(own.constData());
        m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                      .arg(QFile::decodeName(lock), systemError(error));
        return false;
    }
    pid_t holder = 0;
    for (int attempt = 0; attempt < linkLockTries; ++attempt) {
        if (::link(own.constData(), lock.constData()) == 0) {
            // The link count tells a lock really made from one that a file
            // system without hard links pretended to make.
            struct stat st;
            const bool made = ::stat(own.constData(), &st) == 0 && st.st_nlink == 2;
            ::unlink(own.constData());
            if (!made) {
                ::unlink(lock.constData());
                m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                              .arg(QFile::decodeName(lock), systemError(EPERM));
                return false;
            }
            m_linkLocks.push_back(lock);
            return true;
        }
        if (errno != EEXIST) {
            const int error = errno;
            ::unlink(own.constData());
            m_error = QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                          .arg(QFile::decodeName(lock), systemError(error));
            return false;
        }
        holder = lockHolder(lock);
        if (holder == 0 || !isAlive(holder)) {
            // Left by a process that is gone (or being written right now,
            // with no id yet: then the next try sees its id).
            if (holder != 0)
                ::unlink(lock.constData());
            else
                ::usleep(linkLockPause);
            continue;
        }
        ::usleep(linkLockPause);
    }
    ::unlink(own.constData());
    m_error = holder != 0
                  ? QCoreApplication::translate(
                        "QObject", "\"%1\" is locked by process %2 (another tool is changing the account files); "
                                   "nothing was changed, try again later")
                        .arg(QFile::decodeName(lock))
                        .arg(qint64(holder))
                  : QCoreApplication::translate("QObject", "Cannot lock \"%1\": %2")
                        .arg(QFile::decodeName(lock), systemError(EEXIST));
    return false;
}
