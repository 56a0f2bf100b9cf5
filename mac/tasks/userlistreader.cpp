#include "userlistreader.h"

#include "dbhandle.h"
#include "mactasksupport.h"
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
        QByteArray line = passwd.readLine();
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        if (line.endsWith('\n'))
            line.chop(1);
        const QStringList fields = QString::fromLocal8Bit(line).split(QLatin1Char(':'));
        if (fields.size() < passwdFieldCount)
            continue;
        bool isNumber = false;
        const int id = fields.at(2).toInt(&isNumber);
        // The id decides first: system accounts need no label lookup. A line
        // without a name is no account.
        if (!isNumber || !isPerson(id) || fields.at(0).isEmpty())
            continue;

        UserLabelRecord record;
        record.name = fields.at(0);
        QByteArray name;
        if (MacTaskSupport::encodeName(record.name, &name)) {
            const DbEntry<macent, freemacent_r> entry(getmacnam_r(macDb.get(), name.constData()));
            if (entry) {
                record.minLabel = entry->min;
                record.maxLabel = entry->max;
            }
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
