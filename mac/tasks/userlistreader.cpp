#include "userlistreader.h"

#include "dbhandle.h"
#include "systemroot.h"

#include <QFile>

namespace {

constexpr int passwdFieldCount = 7;
constexpr int firstPersonId = 1000;
constexpr int nobodyId = 65534;

bool isPerson(int id)
{
    return id >= firstPersonId && id != nobodyId;
}

// The login name (field 0) and the user id (field 2) of a passwd line, up to
// its first NUL byte. False for a line with fewer than seven fields, an id
// that is not a decimal number, or no name. The fields are cut from the
// bytes: ':' is one byte in the local 8-bit encodings (UTF-8 too), so this
// is the same as splitting the decoded line, without a string per field.
bool parsePasswdLine(const QByteArray &line, QByteArray *name, int *id)
{
    int end = line.indexOf('\0');
    if (end < 0)
        end = line.size();
    if (end > 0 && line.at(end - 1) == '\n')
        --end;
    int separators[passwdFieldCount - 1];
    int found = 0;
    for (int i = 0; i < end && found < passwdFieldCount - 1; ++i) {
        if (line.at(i) == ':')
            separators[found++] = i;
    }
    if (found < passwdFieldCount - 1 || separators[0] == 0)
        return false;
    bool isNumber = false;
    *id = line.mid(separators[1] + 1, separators[2] - separators[1] - 1).toInt(&isNumber);
    if (!isNumber)
        return false;
    *name = line.left(separators[0]);
    return true;
}

} // namespace

bool UserListReader::readUserList()
{
    userLabels.clear();

    QFile passwd(SystemRoot::path(QStringLiteral("/etc/passwd")));
    if (!passwd.open(QIODevice::ReadOnly))
        return false;
    DbHandle<macdb_t, closemacdb_r> macDb(openmacdb_r());
    if (!macDb)
        return false;

    while (!passwd.atEnd()) {
        const QByteArray line = passwd.readLine();
        QByteArray name;
        int id = 0;
        if (!parsePasswdLine(line, &name, &id) || !isPerson(id))
            continue;

        UserLabelRecord record;
        record.name = QString::fromLocal8Bit(name);
        const DbEntry<macent, freemacent_r> entry(getmacnam_r(macDb.get(), name.constData()));
        if (entry) {
            record.minLabel = entry->min;
            record.maxLabel = entry->max;
        }
        userLabels.append(record);
    }
    return true;
}

std::vector<QStringList> UserListReader::usersByCategory() const
{
    std::vector<QStringList> users(64);
    for (const UserLabelRecord &record : userLabels) {
        for (std::uint64_t rest = record.maxLabel.categories; rest != 0; rest &= rest - 1)
            users[std::size_t(__builtin_ctzll(rest))].append(record.name);
    }
    return users;
}

QStringList UserListReader::usersOfCategories(std::uint64_t mask) const
{
    QStringList users;
    for (const UserLabelRecord &record : userLabels) {
        if (record.maxLabel.categories & mask)
            users.append(record.name);
    }
    return users;
}

std::vector<QStringList> UserListReader::usersByLevel() const
{
    std::vector<QStringList> users(256);
    for (const UserLabelRecord &record : userLabels) {
        users[record.minLabel.level].append(record.name);
        if (record.maxLabel.level != record.minLabel.level)
            users[record.maxLabel.level].append(record.name);
    }
    return users;
}
