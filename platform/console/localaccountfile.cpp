#include "localaccountfile.h"

#include "elementdata.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace {

// A decimal id as the system stores it: digits only, within 32 bits.
bool parseId(const QByteArray &field, qint64 *id)
{
    if (field.isEmpty())
        return false;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok);
    if (!ok || value > 0xffffffffULL)
        return false;
    *id = qint64(value);
    return true;
}

bool parseLine(LocalAccountFile::Kind kind, const QByteArray &line, LocalAccount *account)
{
    const QList<QByteArray> fields = line.split(':');
    const int expected = kind == LocalAccountFile::Users ? 7 : 4;
    if (fields.size() != expected || fields.at(0).isEmpty())
        return false;
    account->name = QString::fromLocal8Bit(fields.at(0));
    if (!parseId(fields.at(2), &account->id))
        return false;
    if (kind == LocalAccountFile::Users) {
        if (!parseId(fields.at(3), &account->groupId))
            return false;
        account->gecos = QString::fromLocal8Bit(fields.at(4));
        account->home = QString::fromLocal8Bit(fields.at(5));
        account->shell = QString::fromLocal8Bit(fields.at(6));
    } else {
        const QList<QByteArray> members = fields.at(3).split(',');
        for (const QByteArray &member : members) {
            if (!member.isEmpty())
                account->members.append(QString::fromLocal8Bit(member));
        }
    }
    return true;
}

} // namespace

QString LocalAccountFile::fileName(Kind kind)
{
    return SystemRoot::path(kind == Users ? QStringLiteral("/etc/passwd") : QStringLiteral("/etc/group"));
}

QList<LocalAccount> LocalAccountFile::parse(Kind kind, const QByteArray &text, int *skipped)
{
    QList<LocalAccount> accounts;
    QSet<QString> names;
    int bad = 0;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        LocalAccount account;
        if (!parseLine(kind, line, &account) || names.contains(account.name)) {
            ++bad;
            continue;
        }
        names.insert(account.name);
        accounts.append(account);
    }
    if (skipped)
        *skipped = bad;
    return accounts;
}

bool LocalAccountFile::read(Kind kind, QList<LocalAccount> *accounts, int *skipped, QString *error)
{
    QFile file(fileName(kind));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QCoreApplication::translate("QObject", "Cannot read \"%1\": %2")
                         .arg(file.fileName(), file.errorString());
        return false;
    }
    *accounts = parse(kind, file.readAll(), skipped);
    return true;
}

ElementData *LocalAccountFile::toElementData(Kind kind, const LocalAccount &account)
{
    auto *data = new ElementData(account.name);
    if (kind == Users) {
        data->setProperty(QStringLiteral("uid"), account.id);
        data->setProperty(QStringLiteral("gid"), account.groupId);
        data->setProperty(QStringLiteral("gecos"), account.gecos);
        data->setProperty(QStringLiteral("home"), account.home);
        data->setProperty(QStringLiteral("shell"), account.shell);
    } else {
        data->setProperty(QStringLiteral("gid"), account.id);
        data->setProperty(QStringLiteral("members"), account.members);
    }
    return data;
}
