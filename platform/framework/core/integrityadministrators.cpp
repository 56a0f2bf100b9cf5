/*
 * Gathers administrators from the group and passwd files under the system root, and users by
 * integrity level from the label database. The group is read first, because its id and member list
 * decide which passwd lines count.
 */
#include "integrityadministrators.h"

#include "systemroot.h"

#include <velcor/mic.h>

#include <QFile>

namespace {

const char adminGroup[] = "orvel-admin";

// The fields of each line of a colon-separated system file; lines with fewer
// than minFields fields are left out.
QList<QStringList> readFields(const QString &absolute, int minFields)
{
    QList<QStringList> lines;
    QFile file(SystemRoot::path(absolute));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QString line = QString::fromLocal8Bit(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Empty fields are kept, so a group line without members, "orvel-admin:x:900:", still has
        // four fields.
        const QStringList fields = line.split(QLatin1Char(':'));
        if (fields.size() >= minFields)
            lines.append(fields);
    }
    return lines;
}

} // namespace

QStringList IntegrityAdministrators::administrators()
{
    QString adminGid;
    QStringList members;
    for (const QStringList &fields : readFields(QStringLiteral("/etc/group"), 4)) {
        if (fields.at(0) != QLatin1String(adminGroup))
            continue;
        adminGid = fields.at(2).trimmed();
        for (const QString &member : fields.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts))
            members.append(member.trimmed());
        // Only the first line of the group counts.
        break;
    }

    QStringList names;
    for (const QStringList &fields : readFields(QStringLiteral("/etc/passwd"), 7)) {
        bool ok = false;
        const uint uid = fields.at(2).toUInt(&ok);
        // Text that is not a number also converts to 0, so ok must be tested or such a line would
        // count as user id 0.
        const bool byUid = ok && uid == 0;
        // Without the group adminGid is empty, and no primary group may match it.
        const bool byGroup = !adminGid.isEmpty() && fields.at(3).trimmed() == adminGid;
        if ((byUid || byGroup || members.contains(fields.at(0))) && !names.contains(fields.at(0)))
            names.append(fields.at(0));
    }
    for (const QString &member : qAsConst(members)) {
        if (!names.contains(member))
            names.append(member);
    }
    return names;
}

QStringList IntegrityAdministrators::usersAtIntegrityLevel(int level, bool *ok)
{
    QStringList names;
    micdb_t *handle = openmicdb_r();
    // The handle may be open although setmicent_r() failed, so it is closed here too.
    if (!handle || setmicent_r(handle) < 0) {
        if (handle)
            closemicdb_r(handle);
        if (ok)
            *ok = false;
        return names;
    }
    while (micent *entry = getmicent_r(handle)) {
        if (int(entry->ilevel) >= level && entry->name)
            names.append(QString::fromLocal8Bit(entry->name));
        // Each entry is freed after its name is copied into a QString.
        freemicent_r(entry);
    }
    endmicent_r(handle);
    closemicdb_r(handle);
    if (ok)
        *ok = true;
    return names;
}
