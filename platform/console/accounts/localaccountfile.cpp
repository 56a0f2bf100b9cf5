#include "localaccountfile.h"

#include "elementdata.h"
#include "filerewriter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cstring>
#include <deque>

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

// Whether the line is an account parse() takes (the duplicate check
// apart): the number of fields, a name, decimal ids. fields gets them.
bool checkLine(LocalAccountFile::Kind kind, const char *data, int size, Field *fields)
{
    const int expected = kind == LocalAccountFile::Users ? 7 : 4;
    if (splitFields(data, size, fields, expected) != expected || fields[0].isEmpty())
        return false;
    qint64 id = 0;
    return parseId(fields[2], &id) && (kind != LocalAccountFile::Users || parseId(fields[3], &id));
}

bool parseLine(LocalAccountFile::Kind kind, const char *data, int size, LocalAccount *account)
{
    Field fields[7];
    if (!checkLine(kind, data, size, fields))
        return false;
    account->name = fields[0].text();
    parseId(fields[2], &account->id);
    if (kind == LocalAccountFile::Users) {
        parseId(fields[3], &account->groupId);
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

// Calls take(data, size) for each line of text that is not blank, without
// its line break (a "\r" before the "\n" is dropped too).
template<class Take> void forEachLine(const QByteArray &text, Take take)
{
    const char *const data = text.constData();
    const int size = text.size();
    for (int start = 0; start <= size;) {
        int end = text.indexOf('\n', start);
        if (end < 0)
            end = size;
        const int next = end + 1;
        if (end > start && data[end - 1] == '\r')
            --end;
        if (!isBlank(data + start, end - start))
            take(data + start, end - start);
        start = next;
    }
}

bool isAscii(const char *data, int size)
{
    for (int i = 0; i < size; ++i) {
        if (uchar(data[i]) >= 0x80)
            return false;
    }
    return true;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Doubles an open hash table of slots (hash << 32 | payload, 0: free; its
// size a power of two) and places every entry again by its hash.
void growSlots(std::vector<quint64> *table)
{
    std::vector<quint64> old(2 * table->size(), 0);
    old.swap(*table);
    const std::size_t mask = table->size() - 1;
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        std::size_t at = (slot >> 32) & mask;
        while ((*table)[at] != 0)
            at = (at + 1) & mask;
        (*table)[at] = slot;
    }
}

// The names find() has taken so far, for the duplicate check, compared as
// parse() compares them: by their decoded text. A name that decodes to
// pure ASCII is kept as those bytes (for the usual pure-ASCII name, the
// file's own bytes: no string made), any other as its text.
class SeenNames
{
public:
    explicit SeenNames(int expected)
    {
        std::size_t capacity = 64;
        while (capacity < 2 * std::size_t(expected))
            capacity *= 2;
        m_slots.assign(capacity, 0);
    }

    // False when the name was taken before. The bytes must outlive the
    // table.
    bool insert(const char *data, int size)
    {
        if (isAscii(data, size))
            return insertBytes(data, size);
        const QString text = QString::fromLocal8Bit(data, size);
        if (!isAscii(text)) {
            if (m_decoded.contains(text))
                return false;
            m_decoded.insert(text);
            return true;
        }
        m_kept.push_back(text.toLatin1());
        return insertBytes(m_kept.back().constData(), m_kept.back().size());
    }

private:
    bool insertBytes(const char *data, int size)
    {
        if (2 * (m_names.size() + 1) > m_slots.size())
            grow();
        const quint32 hash = qHashBits(data, std::size_t(size));
        for (std::size_t at = hash & (m_slots.size() - 1);; at = (at + 1) & (m_slots.size() - 1)) {
            const quint64 slot = m_slots[at];
            if (slot == 0) {
                m_names.push_back({data, size});
                m_slots[at] = quint64(hash) << 32 | quint32(m_names.size());
                return true;
            }
            const Field &seen = m_names[quint32(slot) - 1];
            if (quint32(slot >> 32) == hash && seen.size == size
                && std::memcmp(seen.data, data, std::size_t(size)) == 0)
                return false;
        }
    }

    void grow() { growSlots(&m_slots); }

    std::vector<quint64> m_slots; // hash << 32 | index into m_names + 1; 0: free
    std::vector<Field> m_names;
    std::deque<QByteArray> m_kept; // stays where it is as it grows
    QSet<QString> m_decoded;
};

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

    void grow() { growSlots(&m_slots); }

    std::vector<quint64> m_slots; // 0: free
    std::size_t m_count = 0;
};

// The whole file of kind or an error: a part read would show fewer
// accounts without a word.
bool readFile(LocalAccountFile::Kind kind, QByteArray *contents, QString *error)
{
    const QString name = LocalAccountFile::fileName(kind);
    QString reason;
    if (FileRewriter::readWhole(name, contents, &reason))
        return true;
    if (error)
        *error = QCoreApplication::translate("QObject", "Cannot read \"%1\": %2").arg(name, reason);
    return false;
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
    // Sized for lines of some 32 bytes; it grows by itself when the guess
    // is short.
    NameTable names(text.size() / 32);
    int bad = 0;
    forEachLine(text, [&](const char *data, int size) {
        LocalAccount account;
        if (parseLine(kind, data, size, &account) && names.insert(account.name, accounts.size(), accounts))
            accounts.append(std::move(account));
        else
            ++bad;
    });
    if (skipped)
        *skipped = bad;
    return accounts;
}

bool LocalAccountFile::read(Kind kind, QVector<LocalAccount> *accounts, int *skipped, QString *error)
{
    QByteArray contents;
    if (!readFile(kind, &contents, error))
        return false;
    *accounts = parse(kind, contents, skipped);
    return true;
}

bool LocalAccountFile::find(Kind kind, const QByteArray &text, const QString &name, LocalAccount *account, int *skipped,
                            int *listed)
{
    // The lines are checked as parse() checks them, so that the count of
    // skipped lines, and which of two lines of one name is the account,
    // are parse()'s.
    SeenNames names(text.size() / 32);
    const bool asciiName = isAscii(name);
    const QByteArray nameBytes = asciiName ? name.toLatin1() : QByteArray();
    bool found = false;
    int bad = 0;
    int good = 0;
    forEachLine(text, [&](const char *data, int size) {
        Field fields[7];
        if (!checkLine(kind, data, size, fields) || !names.insert(fields[0].data, fields[0].size)) {
            ++bad;
            return;
        }
        ++good;
        if (found)
            return;
        const Field &own = fields[0];
        const bool same = isAscii(own.data, own.size)
                              ? asciiName && own.size == nameBytes.size()
                                    && std::memcmp(own.data, nameBytes.constData(), std::size_t(own.size)) == 0
                              : own.text() == name;
        if (same) {
            *account = LocalAccount();
            found = parseLine(kind, data, size, account);
        }
    });
    if (skipped)
        *skipped = bad;
    if (listed)
        *listed = good;
    return found;
}

bool LocalAccountFile::readOne(Kind kind, const QString &name, LocalAccount *account, bool *found, int *skipped,
                               int *listed, QString *error)
{
    QByteArray contents;
    if (!readFile(kind, &contents, error))
        return false;
    *found = find(kind, contents, name, account, skipped, listed);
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
