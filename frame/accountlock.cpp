#include "accountlock.h"

#include "filerewriter.h"
#include "systemroot.h"
#include "taskconventions.h"

#include <QObject>

#include <cerrno>
#include <vector>

#include <grp.h>
#include <pwd.h>

namespace {

// Whether the account file text has a line for name (its first field).
bool listed(const QByteArray &text, const QByteArray &name)
{
    const QByteArray start = name + ':';
    if (text.startsWith(start))
        return true;
    return text.contains('\n' + start);
}

// Without a root the system's name service answers, as for the console's
// list; inside one the root's own file. A name no account file can hold is
// left to the database library, which refuses it with its own error; a root
// without the file has no local accounts that could be removed meanwhile.
bool exists(AccountLock::Kind kind, const QString &name, QString *readError)
{
    const QByteArray encoded = name.toLocal8Bit();
    if (encoded.isEmpty() || encoded.contains(':') || encoded.contains('\n') || encoded.contains('\0'))
        return true;
    if (SystemRoot::root().isEmpty()) {
        std::vector<char> buffer(16384);
        if (kind == AccountLock::User) {
            struct passwd entry;
            struct passwd *found = nullptr;
            return ::getpwnam_r(encoded.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 && found;
        }
        struct group entry;
        struct group *found = nullptr;
        return ::getgrnam_r(encoded.constData(), &entry, buffer.data(), buffer.size(), &found) == 0 && found;
    }
    QByteArray text;
    const QString file
        = SystemRoot::path(kind == AccountLock::User ? QStringLiteral("/etc/passwd") : QStringLiteral("/etc/group"));
    int error = 0;
    QString reason;
    if (!FileRewriter::readWhole(file, &text, &reason, &error)) {
        if (error != ENOENT)
            *readError = QObject::tr("Cannot read \"%1\": %2").arg(file, reason);
        return error == ENOENT;
    }
    return listed(text, encoded);
}

} // namespace

QString AccountLock::lockFileName()
{
    return QStringLiteral("/var/lib/velcor/accounts.change.lock");
}

AccountLock::AccountLock(Kind kind, const QString &name)
    : m_kind(kind)
    , m_name(name)
    , m_lock({lockFileName()})
    , m_exists(m_lock.isLocked() && exists(kind, name, &m_readError))
{
}

bool AccountLock::lockOrFail(AbstractTask *task, const AccountLock &lock)
{
    if (!DatabaseLock::lockOrFail(task, lock.m_lock))
        return false;
    if (!lock.m_readError.isEmpty()) {
        TaskConventions::fail(task, lock.m_readError);
        return false;
    }
    if (!lock.accountExists()) {
        TaskConventions::fail(task, lock.m_kind == User
                                        ? QObject::tr("The user \"%1\" does not exist").arg(lock.m_name)
                                        : QObject::tr("The group \"%1\" does not exist").arg(lock.m_name));
        return false;
    }
    return true;
}
