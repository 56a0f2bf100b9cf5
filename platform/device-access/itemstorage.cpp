/*
 * Holds the parts of the storage engine that do not depend on the kind of item: value checks and
 * escapes, the splitting of a file into blocks, file access and the common item fields. A read
 * goes from FileBytes through forEachPart(), which unescapes values into fields, to the parser of
 * the item kind. A write goes the other way, under a WriteLock, from escaped text to
 * replaceFile(). Text that does not parse makes a function return false, while a failing system
 * call or an item that cannot be stored throws.
 */
#include "itemstorage.h"

#include "filerewrite.h"
#include "sysroot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Keys compared by size first: a load compares each field's key with
// several.
using namespace std::string_view_literals;

namespace KLOV {
namespace Storage {

namespace {

std::string errorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may live outside buffer.
    return strerror_r(errorNumber, buffer, sizeof buffer);
}

// The error number comes in as an argument, so building the message cannot change it.
[[noreturn]] void throwStorageError(const std::string &path, int errorNumber)
{
    throw StorageException(path + ": " + errorText(errorNumber));
}

bool isKeyCharacter(char c)
{
    return c >= 'a' && c <= 'z';
}

// Makes the folders above path that are missing (mode 0755).
void makeParentFolders(const std::string &path)
{
    // The search starts after the root slash and leaves out the last component: "/a/b/c" makes
    // "/a" and "/a/b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // EEXIST is the usual case, and also covers another process making the folder first.
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            throwStorageError(folder, errno);
    }
}

// Leaves *result untouched on failure, which callers rely on. Signs, spaces and empty text are
// refused.
bool parseDigits(const std::string &text, int base, unsigned long long max, unsigned long long *result)
{
    if (text.empty())
        return false;
    unsigned long long value = 0;
    for (const char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Tests before multiplying, so value never overflows or passes max. With max 255 and value
        // 25, digit 5 is taken, since (255 - 5) / 10 is 25, but digit 6 is refused, since 249 / 10
        // is 24. The test of digit against max keeps the subtraction from wrapping.
        if (digit >= base || unsigned(digit) > max || value > (max - unsigned(digit)) / unsigned(base))
            return false;
        value = value * unsigned(base) + unsigned(digit);
    }
    *result = value;
    return true;
}

} // namespace

bool isValidUtf8(const std::string &text)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length;
        unsigned int codePoint;
        // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences need no further
        // overlong test below.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text fails here, before its missing bytes are read.
        if (i + std::size_t(length) > size)
            return false;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = bytes[i + std::size_t(k)];
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += std::size_t(length);
    }
    return true;
}

void checkText(const char *part, const std::string &what, const std::string &text, bool mayBeEmpty, bool lineBreaks)
{
    // The message is made only for a text that fails: a load checks every
    // field of 20,000 records.
    if (text.empty() && !mayBeEmpty)
        throw InvalidSettingException(part + what + " is empty");
    if (!isValidUtf8(text))
        throw InvalidSettingException(part + what + " is not valid UTF-8");
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (lineBreaks && (c == '\n' || c == '\r' || c == '\t'))
            continue;
        if (byte < 0x20 || byte == 0x7F)
            throw InvalidSettingException(part + what + " holds a control character");
    }
}

// Keeps a value on one line of the file: a line break becomes a backslash and "n". The backslash
// itself is doubled, so that unescape() can tell the two apart.
std::string escape(const std::string &text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            result += "\\\\";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        default:
            result += c;
        }
    }
    return result;
}

// Reverses escape(). *result is written only on success; a backslash at the end or before an
// unknown letter fails.
bool unescape(std::string_view text, std::string *result)
{
    // Most values hold no escape: taken as they are.
    if (text.find('\\') == std::string_view::npos) {
        result->assign(text.data(), text.size());
        return true;
    }
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            value += '\\';
            break;
        case 'n':
            value += '\n';
            break;
        case 'r':
            value += '\r';
            break;
        case 't':
            value += '\t';
            break;
        default:
            return false;
        }
    }
    *result = std::move(value);
    return true;
}

std::string hex(unsigned long long value)
{
    // Room for the longest result: "0x", 16 digits and the final zero make 19 bytes.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

bool parseHex(const std::string &text, unsigned long long max, unsigned long long *result)
{
    // The size test comes first, so a lone "0x" is refused. The prefix must be lower case, though
    // the digits may be of either case.
    return text.size() > 2 && text[0] == '0' && text[1] == 'x' && parseDigits(text.substr(2), 16, max, result);
}

bool parseDecimal(const std::string &text, unsigned long long max, unsigned long long *result)
{
    return parseDigits(text, 10, max, result);
}

bool parseOctal(const std::string &text, unsigned long long max, unsigned long long *result)
{
    return parseDigits(text, 8, max, result);
}

std::vector<Part> splitParts(const std::string &content, const std::string &header, bool keepText)
{
    std::vector<Part> parts;
    forEachPart(content, header, keepText, [&parts](Part &part) { parts.push_back(std::move(part)); });
    return parts;
}

// Walks the content line by line and collects into current until the next header or the end.
// Comments and blank lines after a header count towards that block, so they go with it when it is
// removed.
void forEachPart(std::string_view content, const std::string &header, bool keepText,
                 const std::function<void(Part &part)> &take)
{
    const std::string headerLine = "[" + header + "]";
    Part current;
    // The fields of a record, most often: the list does not grow.
    current.fields.reserve(16);
    std::size_t start = 0;
    std::size_t lineNumber = 1;
    const auto finish = [&]() {
        // Text before the first header is passed on only when there is some; a block is always
        // passed on.
        if (current.isBlock || current.size > 0)
            take(current);
        current.text.clear();
        current.fields.clear();
        current.isBlock = false;
        current.fieldsValid = false;
        current.size = 0;
    };
    for (; start < content.size(); ++lineNumber) {
        std::size_t end = content.find('\n', start);
        // next is past the line break and end is before it; a last line without a break ends at
        // the content's end.
        const std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos)
            end = content.size();
        const std::string_view line = content.substr(start, end - start);
        if (!line.empty() && line.front() == '[') {
            // Every header starts a block; one of another kind is damaged.
            finish();
            current.line = lineNumber;
            current.offset = start;
            current.isBlock = true;
            // The whole line must match, so even a trailing space after the bracket makes the
            // block damaged.
            current.fieldsValid = line == headerLine;
        } else if (current.isBlock && !line.empty() && line.front() != '#') {
            // Splits at the first '=', so a value may hold more of them: "expression=a=b" has the
            // value "a=b".
            const std::size_t equals = line.find('=');
            Field field;
            bool valid = equals != std::string_view::npos && equals > 0;
            if (valid) {
                const std::string_view key = line.substr(0, equals);
                // Lower-case letters only, so a space before the '=' makes the block damaged.
                valid = std::all_of(key.begin(), key.end(), isKeyCharacter);
                field.key.assign(key.data(), key.size());
                valid = valid && unescape(line.substr(equals + 1), &field.value);
            }
            if (valid)
                current.fields.push_back(std::move(field));
            else
                current.fieldsValid = false;
        }
        if (keepText)
            current.text.append(content.data() + start, next - start);
        // Counts every byte, line break included, so the parts adjoin and their texts joined give
        // the content back unchanged.
        current.size += next - start;
        start = next;
    }
    // No header follows the last part, so it is handed over here.
    finish();
}

// Searches the bytes rather than the fields, because a damaged block may lack a usable field list.
std::string blockName(const std::string &text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (text.compare(start, 5, "name=") == 0) {
            const std::string raw = text.substr(start + 5, end - start - 5);
            std::string name;
            // A name with a broken escape is given as written, so the damaged block can still be
            // recognised.
            return unescape(raw, &name) ? name : raw;
        }
        start = end + 1;
    }
    return std::string();
}

std::string rootPath(const char *absolute)
{
    char *path = tesk_sysroot_path(absolute);
    if (!path)
        throwStorageError(absolute, errno);
    std::string result(path);
    std::free(path);
    return result;
}

FileState FileState::of(const std::string &path)
{
    FileState state;
    struct stat st;
    // The defaults stay, and KeptTable::load() never marks a table with inode 0 as one to keep.
    if (stat(path.c_str(), &st) != 0)
        return state;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modified[0] = st.st_mtim.tv_sec;
    state.modified[1] = st.st_mtim.tv_nsec;
    state.changed[0] = st.st_ctim.tv_sec;
    state.changed[1] = st.st_ctim.tv_nsec;
    return state;
}

bool FileState::operator==(const FileState &other) const
{
    // The change time is compared too, because a program can set the modification time back.
    return device == other.device && inode == other.inode && size == other.size && modified[0] == other.modified[0]
           && modified[1] == other.modified[1] && changed[0] == other.changed[0] && changed[1] == other.changed[1];
}

long long keptTableClock()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The wall clock, because it is compared with file times.
    return now.tv_sec;
}

bool keptTableSettled(const FileState &state, long long readAt)
{
    // Some seconds: more than the coarsest clock of a file system.
    const long long settleSeconds = 2;
    // Both times must lie more than two seconds back: for a read at 100, a change at 97 is settled
    // and one at 98 is not. A time in the future is never settled.
    return state.changed[0] + settleSeconds < readAt && state.modified[0] + settleSeconds < readAt;
}

FileBytes::FileBytes(const std::string &path)
{
    // The whole file or an error: a change written from a part read would
    // drop the rest (tesk_read_whole checks the size and change time).
    if (tesk_read_whole(path.c_str(), &m_data, &m_size) != 0) {
        m_data = nullptr;
        m_size = 0;
        // A missing file is normal before the first item is stored and reads as no bytes.
        if (errno != ENOENT)
            throwStorageError(path, errno);
    }
}

FileBytes::~FileBytes()
{
    std::free(m_data);
}

std::string readFile(const std::string &path)
{
    const FileBytes bytes(path);
    return std::string(bytes.view());
}

WriteLock::WriteLock(const std::string &lockPath)
{
    // The lock file lies beside the storage file, so this also makes the folder that the first
    // write needs.
    makeParentFolders(lockPath);
    m_fd = tesk_lock(lockPath.c_str());
    // A constructor that throws gets no destructor call, so tesk_unlock() never sees a failed
    // descriptor.
    if (m_fd < 0)
        throwStorageError(lockPath, errno);
}

WriteLock::~WriteLock()
{
    tesk_unlock(m_fd);
}

void replaceFile(const std::string &path, const std::string &content)
{
    if (tesk_replace_file(path.c_str(), content.data(), content.size(), 0644) != 0)
        throwStorageError(path, errno);
}

} // namespace Storage
} // namespace KLOV

namespace KLOV {
namespace Storage {

// The views point into the keys of the caller's fields, so those must not move or change while
// seen is in use.
bool firstTime(std::string_view key, std::vector<std::string_view> *seen)
{
    if (std::find(seen->begin(), seen->end(), key) != seen->end())
        return false;
    seen->push_back(key);
    return true;
}

// The return value says only whether the key was known here; a bad value or a repeat still returns
// true and is reported through *valid.
bool parseItemField(const Field &field, Item *item, std::vector<std::string_view> *seen, bool *valid)
{
    if (field.key == "expression"sv) {
        // Returns before the firstTime() test, since an item may have many expressions.
        item->expressions().push_back(field.value);
        return true;
    }
    if (field.key == "name"sv) {
        item->setName(field.value);
    } else if (field.key == "enabled"sv) {
        if (field.value != "yes"sv && field.value != "no"sv)
            *valid = false;
        item->setEnabled(field.value == "yes"sv);
    } else if (field.key == "description"sv) {
        item->setDescription(field.value);
    } else {
        return false;
    }
    if (!firstTime(field.key, seen))
        *valid = false;
    return true;
}

// Leaves the expressions to the caller, although parseItemField() does read them.
std::string formatItemFields(const Item &item)
{
    std::string text = "name=" + escape(item.name()) + "\n";
    text += std::string("enabled=") + (item.isEnabled() ? "yes" : "no") + "\n";
    text += "description=" + escape(item.description()) + "\n";
    return text;
}

void checkItem(const Item &item, const std::string &what)
{
    checkText("The name of the ", what, item.name(), false, false);
    // Only the description may hold line breaks and tabs, which escape() turns into plain
    // characters when it is written.
    checkText("The description of the ", what, item.description(), true, true);
    for (const std::string &expression : item.expressions())
        checkText("An expression of the ", what, expression, false, false);
}

} // namespace Storage
} // namespace KLOV
