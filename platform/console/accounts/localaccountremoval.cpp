/*
 * Removes a user or a group by editing the bytes of the account files in memory and writing them
 * back at the end. Each removal locks the files, reads them into AccountFile, runs its checks on
 * the contents as read, puts its edits into the rewritten copy and leaves the writing to
 * writeFiles(). A refusal by a check therefore leaves the disk as it was. The lock is a local
 * object of the removal, so it is held from before the first read until the method returns.
 */
#include "localaccountremoval.h"

#include "accountfileslock.h"
#include "devicerecordreferences.h"
#include "filerewrite.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

// One account file: its contents as read and as they are to be written.
struct AccountFile
{
    QString path;
    bool present = false;
    QByteArray contents;
    QByteArray rewritten;

    // An absent file is never created, and a file whose edit matched nothing is not written.
    bool changed() const { return present && rewritten != contents; }
};

// Reads path; a file that does not exist is not present, which is an error
// only when required.
bool readFile(AccountFile *file, const QString &absolute, bool required, QString *error)
{
    file->path = SystemRoot::path(absolute);
    QString reason;
    int failure = 0;
    if (!FileRewriter::readWhole(file->path, &file->contents, &reason, &failure)) {
        // Only a missing file is excused. An optional file that exists but cannot be read still
        // stops the removal, or the account's lines would stay behind in it.
        if (!required && failure == ENOENT)
            return true;
        *error = QCoreApplication::translate("QObject", "Cannot read \"%1\": %2").arg(file->path, reason);
        return false;
    }
    file->present = true;
    // Both copies start equal, so changed() stays false until an edit really takes something out.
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
            *error = QCoreApplication::translate("QObject", "Cannot write \"%1\": %2")
                         .arg(file->path, rewriter->errorString());
            return false;
        }
        rewriters.push_back(std::move(rewriter));
    }
    // Commits are made file by file and are not undone. If the third of three fails, the first two
    // stay changed, and the message names them so that the administrator knows the state.
    QStringList done;
    for (const std::unique_ptr<FileRewriter> &rewriter : rewriters) {
        if (!rewriter->commit()) {
            *error = QCoreApplication::translate("QObject", "Cannot write \"%1\": %2")
                         .arg(rewriter->fileName(), rewriter->errorString());
            if (!done.isEmpty())
                *error += QLatin1Char('\n')
                          + QCoreApplication::translate("QObject", "Already changed: %1")
                                .arg(done.join(QStringLiteral(", ")));
            return false;
        }
        done.append(rewriter->fileName());
    }
    return true;
}

// The files of the list that the root has: shadow's tools lock the shadow
// files only where they are used.
QStringList presentFiles(const QStringList &files)
{
    QStringList present;
    for (const QString &file : files) {
        if (QFile::exists(SystemRoot::path(file)))
            present.append(file);
    }
    return present;
}

// A name the files can hold unambiguously.
bool isPlainName(const QByteArray &name)
{
    // These characters end a field, a list item and a line, so a name holding one could not match
    // as a whole. An empty name would match the empty items of member lists in withoutMember().
    return !name.isEmpty() && !name.contains(':') && !name.contains(',') && !name.contains('\n');
}

// One line of an account file split into its fields, without copying. Only
// lines with the file's number of fields, a name and decimal ids count, as
// for LocalAccountFile::parse(), so the checks see the accounts the lists
// show.
struct Entry
{
    static constexpr int maxFields = 7;
    // The pointers lead into the text given to forEachEntry() and are good only while that text
    // lives unchanged. A field has no terminating null, so its length must always be used with it.
    const char *field[maxFields] = {};
    int length[maxFields] = {};
    int count = 0;

    QByteArray at(int i) const { return QByteArray::fromRawData(field[i], length[i]); }
    bool is(int i, const QByteArray &text) const
    {
        // The length is compared first: "bob" does not match "bobby", and memcmp() never reads
        // past the field.
        return length[i] == text.size() && std::memcmp(field[i], text.constData(), size_t(text.size())) == 0;
    }
    qint64 id(int i) const
    {
        // Ten digits are enough for 4294967295, the largest 32-bit id, and cannot overflow qint64.
        // 4294967296 also has ten digits and is turned down by the range test at the end. As no
        // valid id is negative, -1 can stand for "no id".
        if (length[i] == 0 || length[i] > 10)
            return -1;
        qint64 value = 0;
        for (int k = 0; k < length[i]; ++k) {
            const char c = field[i][k];
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value <= 0xffffffffLL ? value : -1;
    }
};

// Calls visit(entry) for every well-formed line of text (fields: 7 for
// passwd, 4 for group), until it returns false.
template<typename Visit> void forEachEntry(const QByteArray &text, int fields, Visit visit)
{
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        // The last line may lack its line break; it then ends with the text.
        if (!lineEnd)
            lineEnd = end;
        Entry entry;
        const char *start = p;
        bool wellFormed = true;
        while (true) {
            const char *colon = static_cast<const char *>(std::memchr(start, ':', size_t(lineEnd - start)));
            const char *fieldEnd = colon ? colon : lineEnd;
            // The test comes before the field is stored, so a line with too many colons cannot
            // write past the seven places of the arrays.
            if (entry.count == fields) {
                wellFormed = false;
                break;
            }
            // An empty field counts too, with length 0: "staff:x:50:" has four fields, the last
            // one empty, and is well-formed for group.
            entry.field[entry.count] = start;
            entry.length[entry.count] = int(fieldEnd - start);
            ++entry.count;
            if (!colon)
                break;
            start = colon + 1;
        }
        // Moves on before the checks, as the continue below would otherwise stay on the same line
        // for good.
        p = lineEnd + 1;
        // Field 2 is the uid in passwd and the gid in group. Field 3 is a number, the primary gid,
        // only in passwd; in group it is the member list and is not tested. An empty line has one
        // field of length 0 and is dropped here.
        if (!wellFormed || entry.count != fields || entry.length[0] == 0 || entry.id(2) < 0
            || (fields == 7 && entry.id(3) < 0))
            continue;
        if (!visit(entry))
            return;
    }
}

struct UserEntry
{
    bool found = false;
    qint64 uid = -1;
    qint64 gid = -1;
};

// The first well-formed passwd line of name.
UserEntry findUser(const QByteArray &passwd, const QByteArray &name)
{
    UserEntry user;
    forEachEntry(passwd, 7, [&](const Entry &entry) {
        if (!entry.is(0, name))
            return true;
        user = {true, entry.id(2), entry.id(3)};
        return false;
    });
    return user;
}

struct GroupEntry
{
    bool found = false;
    qint64 gid = -1;
    QByteArray members;
};

// Like findUser(), takes the first well-formed line of the name and ignores later ones.
GroupEntry findGroup(const QByteArray &group, const QByteArray &name)
{
    GroupEntry found;
    forEachEntry(group, 4, [&](const Entry &entry) {
        if (!entry.is(0, name))
            return true;
        // The members are copied, because the entry only points into the text while the result is
        // handed to the caller.
        found = {true, entry.id(2), QByteArray(entry.field[3], entry.length[3])};
        return false;
    });
    return found;
}

// The first user other than except (empty: any) whose primary group is gid.
QByteArray primaryGroupUser(const QByteArray &passwd, qint64 gid, const QByteArray &except)
{
    QByteArray user;
    forEachEntry(passwd, 7, [&](const Entry &entry) {
        // The exception goes by name, not by uid: a second user name with the same uid still
        // counts as a user of the group.
        if (entry.id(3) != gid || (!except.isEmpty() && entry.is(0, except)))
            return true;
        user = QByteArray(entry.field[0], entry.length[0]);
        return false;
    });
    return user;
}

} // namespace

QString LocalAccountRemoval::lockFileName()
{
    return AccountFilesLock::lockFileName();
}

QList<qint64> LocalAccountRemoval::runningAccountIds()
{
    QList<qint64> ids{qint64(::getuid())};
    if (qint64(::geteuid()) != ids.first())
        ids.append(qint64(::geteuid()));
    bool ok = false;
    // Without SUDO_UID the conversion fails and nothing is added. For a console started through
    // sudo by user 1000, real and effective id are both 0 and the result is 0, 1000.
    const qint64 sudoUid = qEnvironmentVariable("SUDO_UID").toLongLong(&ok);
    if (ok && !ids.contains(sudoUid))
        ids.append(sudoUid);
    return ids;
}

// Works on raw lines, not on well-formed entries, so a repeated or malformed line of the name goes
// as well. Taking "bob" out of "bob:x:1" and "bobby:x:2" leaves the second line, because the first
// colon must come right after the name.
QByteArray LocalAccountRemoval::withoutEntry(const QByteArray &text, const QByteArray &name, int *removed)
{
    int count = 0;
    QByteArray result;
    result.reserve(text.size());
    int start = 0;
    while (start < text.size()) {
        int end = text.indexOf('\n', start);
        // The line break belongs to its line and goes with it, so no empty line is left behind.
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
    // With no match the caller gets text itself, which shares its data instead of keeping a second
    // copy.
    return count ? result : text;
}

// Takes name out only as a whole list item and only in the given fields: with "bob" and field 3,
// "wheel:x:10:ann,bob,carl" becomes "wheel:x:10:ann,carl". A group that is itself called bob keeps
// its name in field 0.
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
            // The test above finds mere parts of words as well, so a line with "bobby" gets this
            // far; removeAll() compares whole items and leaves it alone.
            QList<QByteArray> parts = line.split(':');
            for (const int field : fields) {
                // A line too short to have the field is kept as it is.
                if (field >= parts.size())
                    continue;
                QList<QByteArray> members = parts.at(field).split(',');
                const int before = members.size();
                members.removeAll(name);
                // Only a shorter list marks the line as changed. Any other line is appended from
                // its original bytes, not from the split parts.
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
        // The break is put back only where there was one, so a last line without a break stays
        // that way.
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
    // The files are searched as bytes, so the name is converted once to the local 8-bit encoding
    // and used in that form throughout.
    const QByteArray key = name.toLocal8Bit();
    if (!isPlainName(key)) {
        outcome.error = QCoreApplication::translate("QObject", "\"%1\" is no valid user name").arg(name);
        return outcome;
    }
    // Every file a user's removal may write, in the order shadow's tools
    // lock them.
    const AccountFilesLock lock(presentFiles({QStringLiteral("/etc/passwd"), QStringLiteral("/etc/shadow"),
                                              QStringLiteral("/etc/group"), QStringLiteral("/etc/gshadow")}));
    if (!lock.isLocked()) {
        outcome.error = lock.errorString();
        return outcome;
    }
    AccountFile passwd, shadow, group, gshadow;
    // The chain stops at the first file that fails, so the error is the one of that file. Only the
    // shadow files may be absent.
    if (!readFile(&passwd, QStringLiteral("/etc/passwd"), true, &outcome.error)
        || !readFile(&shadow, QStringLiteral("/etc/shadow"), false, &outcome.error)
        || !readFile(&group, QStringLiteral("/etc/group"), true, &outcome.error)
        || !readFile(&gshadow, QStringLiteral("/etc/gshadow"), false, &outcome.error))
        return outcome;

    const UserEntry user = findUser(passwd.contents, key);
    if (!user.found) {
        outcome.error = QCoreApplication::translate("QObject", "\"%1\" is not in \"%2\"").arg(name, passwd.path);
        return outcome;
    }
    // The id decides, not the name: another account that shares id 0 with root is refused too.
    if (user.uid == 0) {
        outcome.error
            = QCoreApplication::translate("QObject", "The user \"%1\" has the user id 0 and cannot be removed")
                  .arg(name);
        return outcome;
    }
    // Also by id, so a second name for the uid that runs the console is protected as well.
    if (protectedUids.contains(user.uid)) {
        outcome.error
            = QCoreApplication::translate("QObject", "The user \"%1\" runs this console and cannot be removed")
                  .arg(name);
        return outcome;
    }

    passwd.rewritten = withoutEntry(passwd.contents, key);
    if (shadow.present)
        shadow.rewritten = withoutEntry(shadow.contents, key);
    // Field 3 of group is the member list. In gshadow, field 2 lists the administrators and field
    // 3 the members, and the user may stand in both.
    group.rewritten = withoutMember(group.contents, key, {3});
    if (gshadow.present)
        gshadow.rewritten = withoutMember(gshadow.contents, key, {2, 3});

    // Its own group goes too, unless someone else still uses it.
    const GroupEntry own = findGroup(group.contents, key);
    // For bob with primary gid 1000, the group line "bob:x:1000:" or "bob:x:1000:bob" goes with
    // him. It stays with "bob:x:1000:ann", with another gid than his, or while another user has
    // 1000 as primary group. The lists are the ones read from disk, so his own name may still be
    // among the members.
    const bool ownUsed = !own.found || own.gid != user.gid || (!own.members.isEmpty() && own.members != key)
                         || !primaryGroupUser(passwd.contents, own.gid, key).isEmpty();
    if (!ownUsed) {
        // Continues from the rewritten text; starting from contents again would bring back the
        // memberships just taken out.
        group.rewritten = withoutEntry(group.rewritten, key);
        if (gshadow.present)
            gshadow.rewritten = withoutEntry(gshadow.rewritten, key);
        // Set before the write because the device check below needs to know whether a group goes
        // too. Each failure from here on clears it again.
        outcome.removedGroups.append(name);
    }

    // A device record naming the account (or its own group) would make
    // every later commit of the device rules fail.
    const DeviceRecordReferences devices;
    outcome.error = devices.error();
    // The first error is kept: each further question is asked only while there is none.
    if (outcome.error.isEmpty())
        outcome.error = devices.userRefusal(name);
    if (outcome.error.isEmpty() && !outcome.removedGroups.isEmpty())
        outcome.error = devices.groupRefusal(name);
    if (!outcome.error.isEmpty()) {
        outcome.removedGroups.clear();
        return outcome;
    }

    // The memberships go first and the account itself last, so that a
    // failure half-way never leaves memberships of an account that is gone.
    if (!writeFiles({&gshadow, &group, &shadow, &passwd}, &outcome.error)) {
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
        outcome.error = QCoreApplication::translate("QObject", "\"%1\" is no valid group name").arg(name);
        return outcome;
    }
    // passwd is only read here, to look for primary users, so it is not in the list of files to
    // lock.
    const AccountFilesLock lock(presentFiles({QStringLiteral("/etc/group"), QStringLiteral("/etc/gshadow")}));
    if (!lock.isLocked()) {
        outcome.error = lock.errorString();
        return outcome;
    }
    AccountFile passwd, group, gshadow;
    if (!readFile(&passwd, QStringLiteral("/etc/passwd"), true, &outcome.error)
        || !readFile(&group, QStringLiteral("/etc/group"), true, &outcome.error)
        || !readFile(&gshadow, QStringLiteral("/etc/gshadow"), false, &outcome.error))
        return outcome;

    const GroupEntry found = findGroup(group.contents, key);
    if (!found.found) {
        outcome.error = QCoreApplication::translate("QObject", "\"%1\" is not in \"%2\"").arg(name, group.path);
        return outcome;
    }
    // No user is exempt, unlike in removeUser(), where the group leaves together with its user. A
    // user's line names its primary group by number, and that number would be left without a
    // group.
    const QByteArray primaryOf = primaryGroupUser(passwd.contents, found.gid, QByteArray());
    if (!primaryOf.isEmpty()) {
        outcome.error = QCoreApplication::translate(
                            "QObject", "The group \"%1\" is the primary group of the user \"%2\" and cannot be removed")
                            .arg(name, QString::fromLocal8Bit(primaryOf));
        return outcome;
    }

    const DeviceRecordReferences devices;
    outcome.error = devices.error().isEmpty() ? devices.groupRefusal(name) : devices.error();
    if (!outcome.error.isEmpty())
        return outcome;

    // Whole lines are enough here: member lists hold user names, so no other group's line refers
    // to this group.
    group.rewritten = withoutEntry(group.contents, key);
    if (gshadow.present)
        gshadow.rewritten = withoutEntry(gshadow.contents, key);
    // group comes last: if its commit fails after that of gshadow, the group is still found and
    // the removal can be run again.
    if (!writeFiles({&gshadow, &group}, &outcome.error))
        return outcome;
    outcome.removed = true;
    return outcome;
}
