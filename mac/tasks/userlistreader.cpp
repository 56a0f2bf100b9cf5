#include "userlistreader.h"

#include "dbhandle.h"
#include "localnamedecoder.h"
#include "systemroot.h"

#include <QFile>

#include <cstring>

namespace {

constexpr int passwdFieldCount = 7;
constexpr int firstPersonId = 1000;
constexpr int nobodyId = 65534;

bool isPerson(int id)
{
    return id >= firstPersonId && id != nobodyId;
}

// A user id as QByteArray::toInt() reads it. Plain digits, the usual case,
// are read here; anything else (a sign, blanks, ten digits or more) is left
// to Qt, so that the two always agree.
bool parseId(const char *text, int size, int *id)
{
    constexpr int safeDigits = 9; // cannot leave the range of int
    if (size > 0 && size <= safeDigits) {
        int value = 0;
        int i = 0;
        for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i)
            value = value * 10 + (text[i] - '0');
        if (i == size) {
            *id = value;
            return true;
        }
    }
    bool isNumber = false;
    *id = QByteArray::fromRawData(text, size).toInt(&isNumber);
    return isNumber;
}

// The login name (field 0) and the user id (field 2) of a passwd line (its
// bytes without the line feed), up to its first NUL byte. False for a line
// with fewer than seven fields, an id that is not a decimal number, or no
// name. The fields are cut from the bytes: ':' is one byte in the local 8-bit
// encodings (UTF-8 too), so this is the same as splitting the decoded line,
// without a string per field.
bool parsePasswdLine(const char *line, int size, int *nameSize, int *id)
{
    const char *nul = static_cast<const char *>(std::memchr(line, '\0', std::size_t(size)));
    const int end = nul ? int(nul - line) : size;
    int separators[passwdFieldCount - 1];
    int from = 0;
    for (int &separator : separators) {
        const void *colon = std::memchr(line + from, ':', std::size_t(end - from));
        if (!colon)
            return false;
        separator = int(static_cast<const char *>(colon) - line);
        from = separator + 1;
    }
    if (separators[0] == 0)
        return false;
    if (!parseId(line + separators[1] + 1, separators[2] - separators[1] - 1, id))
        return false;
    *nameSize = separators[0];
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

    // The whole file at once, cut into lines in place: a read per line
    // would allocate and shrink a buffer for every line.
    QByteArray text = passwd.readAll();
    char *const data = text.data();
    const int size = text.size();
    const LocalNameDecoder names;
    for (int start = 0; start < size;) {
        const char *lineFeed = static_cast<const char *>(std::memchr(data + start, '\n', std::size_t(size - start)));
        const int end = lineFeed ? int(lineFeed - data) : size;
        char *const line = data + start;
        const int lineSize = end - start;
        start = end + 1;
        int nameSize = 0;
        int id = 0;
        if (!parsePasswdLine(line, lineSize, &nameSize, &id) || !isPerson(id))
            continue;

        // The name's ':' becomes the NUL that ends it for the lookup; the
        // line is not looked at again.
        line[nameSize] = '\0';
        UserLabelRecord record;
        record.name = names.decode(line, nameSize);
        const DbEntry<macent, freemacent_r> entry(getmacnam_r(macDb.get(), line));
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
