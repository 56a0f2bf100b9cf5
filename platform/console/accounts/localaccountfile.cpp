#include "localaccountfile.h"

#include "elementdata.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <utility>
#include <vector>

namespace {

// A field of a line: a range of the file's bytes, not a copy.
struct Field
{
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
        case ' ':
        case '\t':
        case '\n':
        case '\v':
        case '\f':
        case '\r':
            break;
        default:
            return false;
        }
    }
    return true;
}

// The names of the accounts listed so far, for the duplicate check: an open
// table of (hash, index into the accounts) in one block. A QSet<QString>
// costs a node per name and, at 100,000 names, three cache misses a look
// (bucket, node, text); this costs one, and a text compare only when the
// hashes agree.
class NameTable
{
public:
    explicit NameTable(int expected)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * std::size_t(expected))
            capacity *= 2;
        m_slots.assign(capacity, 0);
    }

    // Takes name as that of accounts[index]; false when an earlier account
    // has it already.
    bool insert(const QString &name, int index, const QVector<LocalAccount> &accounts)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        const quint32 hash = qHash(name);
        for (std::size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            const quint64 slot = m_slots[at];
            if (slot == 0) {
                m_slots[at] = entry(hash, index);
                ++m_count;
                return true;
            }
            if (quint32(slot >> 32) == hash && accounts.at(int(quint32(slot)) - 1).name == name)
                return false;
        }
    }

private:
    static quint64 entry(quint32 hash, int index) { return quint64(hash) << 32 | quint32(index + 1); }

    // Twice the room, every entry placed again by its hash.
    void grow()
    {
        std::vector<quint64> old(2 * m_slots.size(), 0);
        old.swap(m_slots);
        for (const quint64 slot : old) {
            if (slot == 0)
                continue;
            std::size_t at = (slot >> 32) & (m_slots.size() - 1);
            while (m_slots[at] != 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<quint64> m_slots; // 0: free
    std::size_t m_count = 0;
};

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
    // Sized for lines of some 32 bytes; it grows by itself when the guess
    // is short.
    NameTable names(text.size() / 32);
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
            if (parseLine(kind, data + start, end - start, &account)
                && names.insert(account.name, accounts.size(), accounts))
                accounts.append(std::move(account));
            else
                ++bad;
        }
        start = next;
    }
    if (skipped)
        *skipped = bad;
    return accounts;
}

bool LocalAccountFile::read(Kind kind, QVector<LocalAccount> *accounts, int *skipped, QString *error)
{
    // The whole file or an error: a part read would show fewer accounts
    // without a word.
    const QString name = fileName(kind);
    QByteArray contents;
    QString reason;
    if (!FileRewriter::readWhole(name, &contents, &reason)) {
        if (error)
            *error = QCoreApplication::translate("QObject", "Cannot read \"%1\": %2").arg(name, reason);
        return false;
    }
    *accounts = parse(kind, contents, skipped);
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
