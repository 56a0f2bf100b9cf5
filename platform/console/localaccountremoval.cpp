/*
 * Removes a user or a group from the account files under the system root. removeUser and
 * removeGroup take the lock, read the files, check the parsed accounts, compute the new contents
 * in memory with withoutEntry and withoutMember, and only then pass the files to writeFiles in the
 * order in which they must change. The lock is held from before the first read until the return,
 * so the contents written derive from what was read under it. A refusal before writeFiles changes
 * no file and leaves its reason in the outcome's error.
 */
#include "localaccountremoval.h"

#include "filerewrite.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// The exclusive lock of the account files, held while it lives.
class AccountFilesLock
{
public:
    AccountFilesLock()
        : m_fd(tesk_lock(QFile::encodeName(LocalAccountRemoval::lockFileName()).constData()))
        , m_error(m_fd < 0 ? errno : 0)
    {
    }
    ~AccountFilesLock()
    {
        if (m_fd >= 0)
            tesk_unlock(m_fd);
    }
    // A copy would unlock the same descriptor a second time.
    AccountFilesLock(const AccountFilesLock &) = delete;
    AccountFilesLock &operator=(const AccountFilesLock &) = delete;

    bool isLocked() const { return m_fd >= 0; }
    int error() const { return m_error; }

private:
    // Must stay declared before m_error: members are initialised in the order of their
    // declaration, and m_error takes the errno that tesk_lock left.
    int m_fd;
    int m_error;
};

// One account file: its contents as read and as they are to be written.
struct AccountFile {
    QString path;
    bool present = false;
    QByteArray contents;
    QByteArray rewritten;

    // An absent file never counts as changed, so writeFiles can be given optional files without a
    // check and does not create them.
    bool changed() const { return present && rewritten != contents; }
};

// Reads path; a file that does not exist is not present, which is an error
// only when required.
bool readFile(AccountFile *file, const QString &absolute, bool required, QString *error)
{
    file->path = SystemRoot::path(absolute);
    // An optional file may be missing, but one that exists and cannot be opened is still an error
    // and stops the removal.
    if (!required && !QFile::exists(file->path))
        return true;
    QFile input(file->path);
    if (!input.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read \"%1\": %2").arg(file->path, input.errorString());
        return false;
    }
    file->contents = input.readAll();
    // readAll() returns the bytes it got even when reading failed. Without this check a file read
    // in part would be written back cut short.
    if (input.error() != QFileDevice::NoError) {
        *error = tr("Cannot read \"%1\": %2").arg(file->path, input.errorString());
        return false;
    }
    file->present = true;
    // Starting out equal means that a file which no step edits is not written.
    file->rewritten = file->contents;
    return true;
}

// Writes the changed files in the given order: each is prepared in full
// before the first is put in place, so that a file that cannot be written
// at all (full disk, no right) stops the removal with nothing changed.
bool writeFiles(const QList<AccountFile *> &files, QString *error)
{
    std::vector<std::unique_ptr<FileRewriter>> rewriters;
    for (const AccountFile *file : files) {
        if (!file->changed())
            continue;
        auto rewriter = std::make_unique<FileRewriter>(file->path);
        if (!rewriter->open() || !rewriter->write(file->rewritten)) {
            *error = tr("Cannot write \"%1\": %2").arg(file->path, rewriter->errorString());
            return false;
        }
        rewriters.push_back(std::move(rewriter));
    }
    // The files are replaced one by one, so a late failure leaves the earlier ones changed. If
    // gshadow and group are in place and shadow fails, the error gets a second line that names
    // those two.
    QStringList done;
    for (const std::unique_ptr<FileRewriter> &rewriter : rewriters) {
        if (!rewriter->commit()) {
            *error = tr("Cannot write \"%1\": %2").arg(rewriter->fileName(), rewriter->errorString());
            if (!done.isEmpty())
                *error += QLatin1Char('\n') + tr("Already changed: %1").arg(done.join(QStringLiteral(", ")));
            return false;
        }
        done.append(rewriter->fileName());
    }
    return true;
}

// A name the files can hold unambiguously.
bool isPlainName(const QByteArray &name)
{
    // ':' ends a field, ',' a member and a line break an entry, so a name with one of them could
    // not be matched whole. An empty name would make withoutEntry drop lines that begin with ':'.
    return !name.isEmpty() && !name.contains(':') && !name.contains(',') && !name.contains('\n');
}

// The result points into accounts, so that list must outlive it and stay unmodified.
const LocalAccount *findAccount(const QList<LocalAccount> &accounts, const QString &name)
{
    for (const LocalAccount &account : accounts) {
        if (account.name == name)
            return &account;
    }
    return nullptr;
}

} // namespace

QString LocalAccountRemoval::lockFileName()
{
    return SystemRoot::path(QStringLiteral("/etc/.pwd.lock"));
}

// The real and the effective user, and the one who called sudo. Started through sudo by user 1000,
// both process ids are 0 and SUDO_UID is "1000", which gives {0, 1000}. A variable that is unset
// or not a number adds nothing.
QList<qint64> LocalAccountRemoval::runningAccountIds()
{
    QList<qint64> ids{qint64(::getuid())};
    if (qint64(::geteuid()) != ids.first())
        ids.append(qint64(::geteuid()));
    bool ok = false;
    const qint64 sudoUid = qEnvironmentVariable("SUDO_UID").toLongLong(&ok);
    if (ok && !ids.contains(sudoUid))
        ids.append(sudoUid);
    return ids;
}

// Drops every line whose first field is exactly name. For "ann", the line "ann:x:1000" has its
// colon at offset 3, the length of the name, and goes; "anna:x:1001" has it at 4 and stays. A line
// without a colon is kept.
QByteArray LocalAccountRemoval::withoutEntry(const QByteArray &text, const QByteArray &name, int *removed)
{
    int count = 0;
    QByteArray result;
    result.reserve(text.size());
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        // The end lies past the line break, so a dropped line takes its break along and leaves no
        // blank line.
        end = end < 0 ? text.size() : end + 1;
        const auto *colon = static_cast<const char *>(std::memchr(text.constData() + start, ':', size_t(end - start)));
        const bool match = colon && colon - (text.constData() + start) == name.size()
            && std::memcmp(text.constData() + start, name.constData(), size_t(name.size())) == 0;
        if (match)
            ++count;
        else
            result.append(text.constData() + start, end - start);
        start = end;
    }
    if (removed)
        *removed = count;
    return count ? result : text;
}

// Takes name out of the comma lists in the given fields, counted from 0. With field 3 and "ann",
// "wheel:x:10:ann,bob" becomes "wheel:x:10:bob", and "wheel:x:10:ann" becomes "wheel:x:10:". The
// count in changed is of lines, not of names removed.
QByteArray LocalAccountRemoval::withoutMember(const QByteArray &text, const QByteArray &name, const QList<int> &fields,
                                              int *changed)
{
    int count = 0;
    QByteArray result;
    result.reserve(text.size());
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        const bool hasBreak = end >= 0;
        end = hasBreak ? end : text.size();
        const QByteArray line = text.mid(start, end - start);
        bool lineChanged = false;
        // Cheap test first: most lines do not name the member at all.
        if (line.contains(name)) {
            QList<QByteArray> parts = line.split(':');
            for (const int field : fields) {
                // A line with too few fields has no such list and passes through unchanged.
                if (field >= parts.size())
                    continue;
                QList<QByteArray> members = parts.at(field).split(',');
                const int before = members.size();
                // Compares whole members, so "joanna", which passes the cheap test for "ann", is
                // not touched. A name listed twice goes both times.
                members.removeAll(name);
                if (members.size() != before) {
                    parts[field] = members.join(',');
                    lineChanged = true;
                }
            }
            if (lineChanged) {
                ++count;
                result.append(parts.join(':'));
            }
        }
        if (!lineChanged)
            result.append(line);
        // A last line without a break is written without one.
        if (hasBreak)
            result.append('\n');
        start = end + 1;
    }
    if (changed)
        *changed = count;
    return count ? result : text;
}

LocalAccountRemoval::Outcome LocalAccountRemoval::removeUser(const QString &name, const QList<qint64> &protectedUids)
{
    Outcome outcome;
    // The edits compare bytes while findAccount compares strings; the parser decodes with the same
    // local encoding as is used here.
    const QByteArray key = name.toLocal8Bit();
    if (!isPlainName(key)) {
        outcome.error = tr("\"%1\" is no valid user name").arg(name);
        return outcome;
    }
    const AccountFilesLock lock;
    if (!lock.isLocked()) {
        outcome.error = tr("Cannot lock \"%1\": %2").arg(lockFileName(), QString::fromLocal8Bit(strerror(lock.error())));
        return outcome;
    }
    AccountFile passwd, shadow, group, gshadow;
    if (!readFile(&passwd, QStringLiteral("/etc/passwd"), true, &outcome.error)
        || !readFile(&shadow, QStringLiteral("/etc/shadow"), false, &outcome.error)
        || !readFile(&group, QStringLiteral("/etc/group"), true, &outcome.error)
        || !readFile(&gshadow, QStringLiteral("/etc/gshadow"), false, &outcome.error))
        return outcome;

    // Must live as long as user, which points into it and is compared by address further down.
    const QList<LocalAccount> users = LocalAccountFile::parse(LocalAccountFile::Users, passwd.contents);
    const LocalAccount *user = findAccount(users, name);
    if (!user) {
        outcome.error = tr("\"%1\" is not in \"%2\"").arg(name, passwd.path);
        return outcome;
    }
    // Goes by the id and not by the name, so a second account with id 0 is refused as well.
    if (user->id == 0) {
        outcome.error = tr("The user \"%1\" has the user id 0 and cannot be removed").arg(name);
        return outcome;
    }
    if (protectedUids.contains(user->id)) {
        outcome.error = tr("The user \"%1\" runs this console and cannot be removed").arg(name);
        return outcome;
    }

    passwd.rewritten = withoutEntry(passwd.contents, key);
    if (shadow.present)
        shadow.rewritten = withoutEntry(shadow.contents, key);
    // Field 3 of a group line holds the members. In gshadow field 2 lists the administrators and
    // field 3 the members, so both are searched.
    group.rewritten = withoutMember(group.contents, key, {3});
    if (gshadow.present)
        gshadow.rewritten = withoutMember(gshadow.contents, key, {2, 3});

    // Its own group goes too, unless someone else still uses it.
    const QList<LocalAccount> groups = LocalAccountFile::parse(LocalAccountFile::Groups, group.contents);
    const LocalAccount *own = findAccount(groups, name);
    // Only a group that has the user's name and is also the user's primary group may go. If "ann"
    // has group id 100 while the group "ann" has 1000, the group stays.
    bool ownUsed = !own || own->id != user->groupId;
    for (const LocalAccount &other : users) {
        if (&other != user && own && other.groupId == own->id)
            ownUsed = true;
    }
    // The groups were parsed from the contents as read, so the user may still be listed. Members
    // {"ann"} do not keep the group of "ann"; {"ann", "bob"} do.
    if (own && !own->members.isEmpty() && own->members != QStringList{name})
        ownUsed = true;
    if (!ownUsed) {
        // Continues from the rewritten contents, since starting from the ones read would bring the
        // removed memberships back.
        group.rewritten = withoutEntry(group.rewritten, key);
        if (gshadow.present)
            gshadow.rewritten = withoutEntry(gshadow.rewritten, key);
        outcome.removedGroups.append(name);
    }

    // The memberships go first and the account itself last, so that a
    // failure half-way never leaves memberships of an account that is gone.
    if (!writeFiles({&gshadow, &group, &shadow, &passwd}, &outcome.error)) {
        // The group was noted before the writing, so a failure takes it back. Files replaced by
        // then are named in the error.
        outcome.removedGroups.clear();
        return outcome;
    }
    outcome.removed = true;
    return outcome;
}

LocalAccountRemoval::Outcome LocalAccountRemoval::removeGroup(const QString &name)
{
    Outcome outcome;
    const QByteArray key = name.toLocal8Bit();
    if (!isPlainName(key)) {
        outcome.error = tr("\"%1\" is no valid group name").arg(name);
        return outcome;
    }
    const AccountFilesLock lock;
    if (!lock.isLocked()) {
        outcome.error = tr("Cannot lock \"%1\": %2").arg(lockFileName(), QString::fromLocal8Bit(strerror(lock.error())));
        return outcome;
    }
    // The passwd file is read only for the check of primary groups and is not written.
    AccountFile passwd, group, gshadow;
    if (!readFile(&passwd, QStringLiteral("/etc/passwd"), true, &outcome.error)
        || !readFile(&group, QStringLiteral("/etc/group"), true, &outcome.error)
        || !readFile(&gshadow, QStringLiteral("/etc/gshadow"), false, &outcome.error))
        return outcome;

    const LocalAccount *found = nullptr;
    const QList<LocalAccount> groups = LocalAccountFile::parse(LocalAccountFile::Groups, group.contents);
    found = findAccount(groups, name);
    if (!found) {
        outcome.error = tr("\"%1\" is not in \"%2\"").arg(name, group.path);
        return outcome;
    }
    const QList<LocalAccount> users = LocalAccountFile::parse(LocalAccountFile::Users, passwd.contents);
    for (const LocalAccount &user : users) {
        // Removing such a group would leave the user with a group id that no entry names. The
        // first user found is enough to refuse.
        if (user.groupId == found->id) {
            outcome.error = tr("The group \"%1\" is the primary group of the user \"%2\" and cannot be removed")
                                .arg(name, user.name);
            return outcome;
        }
    }

    group.rewritten = withoutEntry(group.contents, key);
    if (gshadow.present)
        gshadow.rewritten = withoutEntry(gshadow.contents, key);
    // An absent gshadow is skipped here by changed().
    if (!writeFiles({&gshadow, &group}, &outcome.error))
        return outcome;
    outcome.removed = true;
    return outcome;
}
