#include "localaccountfile.h"

#include "elementdata.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <utility>

namespace {

// A field of a line: a range of the file's bytes, not a copy.
struct Field {
    const char *data = nullptr;
    int size = 0;
    bool isEmpty() const { return size == 0; }
    QString text() const { return QString::fromLocal8Bit(data, size); }
};

// A decimal id as the system stores it: digits only, within 32 bits.
bool parseId(const Field &field, qint64 *id)
{
    if (field.isEmpty())
        return false;
    quint64 value = 0;
    for (int i = 0; i < field.size; ++i) {
        const char c = field.data[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + quint64(c - '0');
        if (value > 0xffffffffULL)
            return false;
    }
    *id = qint64(value);
    return true;
}

// Splits [data, data + size) at ':' into at most max fields; the count of
// all fields (max + 1 when there are more).
int splitFields(const char *data, int size, Field *fields, int max)
{
    int count = 0;
    const char *start = data;
    const char *const end = data + size;
    for (const char *c = data;; ++c) {
        if (c == end || *c == ':') {
            if (count == max)
                return max + 1;
            fields[count++] = {start, int(c - start)};
            if (c == end)
                return count;
            start = c + 1;
        }
    }
}

bool parseLine(LocalAccountFile::Kind kind, const char *data, int size, LocalAccount *account)
{
    const int expected = kind == LocalAccountFile::Users ? 7 : 4;
    Field fields[7];
    if (splitFields(data, size, fields, expected) != expected || fields[0].isEmpty())
        return false;
    account->name = fields[0].text();
    if (!parseId(fields[2], &account->id))
        return false;
    if (kind == LocalAccountFile::Users) {
        if (!parseId(fields[3], &account->groupId))
            return false;
        account->gecos = fields[4].text();
        account->home = fields[5].text();
        account->shell = fields[6].text();
    } else {
        const Field &members = fields[3];
        const char *start = members.data;
        const char *const end = members.data + members.size;
        for (const char *c = start;; ++c) {
            if (c == end || *c == ',') {
                if (c > start)
                    account->members.append(QString::fromLocal8Bit(start, int(c - start)));
                if (c == end)
                    break;
                start = c + 1;
            }
        }
    }
    return true;
}

// Whether the line holds only blanks (as QByteArray::trimmed() sees them).
bool isBlank(const char *data, int size)
{
    for (int i = 0; i < size; ++i) {
        switch (data[i]) {
        case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
            break;
        default:
            return false;
        }
    }
    return true;
}

} // namespace

QString LocalAccountFile::fileName(Kind kind)
{
    return SystemRoot::path(kind == Users ? QStringLiteral("/etc/passwd") : QStringLiteral("/etc/group"));
}

QVector<LocalAccount> LocalAccountFile::parse(Kind kind, const QByteArray &text, int *skipped)
{
    // Line by line over the bytes themselves: no list of lines, no list of
    // fields; only what an account keeps becomes a string.
    QVector<LocalAccount> accounts;
    QSet<QString> names;
    // Sized for lines of some 32 bytes, so that the set of 100,000 names is
    // not rehashed again and again; it grows by itself when the guess is
    // short.
    names.reserve(text.size() / 32 + 16);
    int bad = 0;
    const char *const data = text.constData();
    const int size = text.size();
    for (int start = 0; start <= size;) {
        int end = text.indexOf('\n', start);
        if (end < 0)
            end = size;
        const int next = end + 1;
        if (end > start && data[end - 1] == '\r')
            --end;
        if (!isBlank(data + start, end - start)) {
            LocalAccount account;
            if (parseLine(kind, data + start, end - start, &account)) {
                // One look into the set: a name it holds already leaves its
                // size as it was.
                const int known = names.size();
                names.insert(account.name);
                if (names.size() == known)
                    ++bad;
                else
                    accounts.append(std::move(account));
            } else {
                ++bad;
            }
        }
        start = next;
    }
    if (skipped)
        *skipped = bad;
    return accounts;
}

bool LocalAccountFile::read(Kind kind, QVector<LocalAccount> *accounts, int *skipped, QString *error)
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
