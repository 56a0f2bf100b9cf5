#pragma once

// The storage engine under DevicesFile and RulesFile: one text file per kind
// of item under the system root, made of blocks. docs/device-access.md
// describes the format. Internal to the library.

#include "klov/damagedblock.h"
#include "klov/exceptions.h"
#include "klov/item.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KLOV {
namespace Storage {

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(const std::string &text);
// Throws InvalidSettingException naming part + what ("The user of the " +
// "device access control record") when text cannot be stored: not UTF-8,
// empty where a value is needed, or holding a control character (a line
// break, tab and carriage return are allowed where lineBreaks is true).
void checkText(const char *part, const std::string &what, const std::string &text, bool mayBeEmpty, bool lineBreaks);

// The value forms of the format.
std::string escape(const std::string &text);
bool unescape(std::string_view text, std::string *result);
std::string hex(unsigned long long value);
bool parseHex(const std::string &text, unsigned long long max, unsigned long long *result);
bool parseDecimal(const std::string &text, unsigned long long max, unsigned long long *result);
bool parseOctal(const std::string &text, unsigned long long max, unsigned long long *result);

// One "key=value" line of a block, the value unescaped.
struct Field
{
    std::string key;
    std::string value;
};

// A part of the file: the text before the first block, or one block (its
// header line up to the next header line). Parts keep their bytes as read.
struct Part
{
    // The part's bytes: empty unless splitParts() was asked to keep them.
    std::string text;
    // Where the part's bytes are in the content split.
    std::size_t offset = 0;
    std::size_t size = 0;
    // The line the part starts on, counted from 1.
    std::size_t line = 1;
    bool isBlock = false;
    // The block's fields; false when a line of it is not "key=value" with a
    // valid escape.
    bool fieldsValid = false;
    std::vector<Field> fields;
};

std::vector<Part> splitParts(const std::string &content, const std::string &header, bool keepText = true);
// The same, each part given to take as soon as it is complete (the part is
// emptied after, its memory used again for the next).
void forEachPart(std::string_view content, const std::string &header, bool keepText,
                 const std::function<void(Part &part)> &take);
// The value of the first "name=" line of a block's text (unescaped when it
// can be), empty when there is none.
std::string blockName(const std::string &text);

// The storage file inside the system root (absolute is its system path).
std::string rootPath(const char *absolute);

// A whole file's bytes as read, held until the object goes; a missing file
// has none. StorageException when the file cannot be read whole.
class FileBytes
{
public:
    explicit FileBytes(const std::string &path);
    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    std::string_view view() const { return std::string_view(m_data ? m_data : "", m_size); }

private:
    char *m_data = nullptr;
    std::size_t m_size = 0;
};

// Reads a whole file; a missing file is empty. StorageException otherwise.
std::string readFile(const std::string &path);

// The file at a path as stat() tells it: device, inode, size, modification
// and change time (all zero when it is missing or cannot be told).
struct FileState
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = -1;
    long long modified[2] = {0, 0};
    long long changed[2] = {0, 0};

    static FileState of(const std::string &path);
    bool operator==(const FileState &other) const;
    bool operator!=(const FileState &other) const { return !(*this == other); }
};

// A table of one load kept aside when the caller empties it, given back by
// the next load of the same file, so that a task per item (an export, an
// apply: each reads one item) does not parse the whole file for each. The
// file's state is taken before and after the read: a file that changed
// while it was read, or changed shortly before it (a write within the same
// tick of the file system's clock could leave the same state), is never
// kept. A write changes the change time to the time of the write, so a
// settled file in the same state is the file that was read.
template<class Table> class KeptTable
{
public:
    // Fills table from the file at path: the kept table when the file is
    // as it was, else read(); then notes what table now holds.
    template<class Read> void load(const std::string &path, Table *table, Read read)
    {
        const FileState before = FileState::of(path);
        if (m_keptValid && before == m_keptState) {
            table->swap(m_kept);
            m_kept.clear();
            m_keptValid = false;
            m_tableState = before;
            m_tableValid = true;
            return;
        }
        const long long readAt = now();
        Table fresh = read();
        const FileState after = FileState::of(path);
        table->swap(fresh);
        m_tableValid = before.inode != 0 && before == after && settled(before, readAt);
        m_tableState = before;
    }
    // Empties table, keeping its records aside when they are a whole load.
    void clear(Table *table)
    {
        m_kept.clear();
        m_keptValid = m_tableValid;
        if (m_keptValid) {
            m_kept.swap(*table);
            m_keptState = m_tableState;
        }
        table->clear();
        m_tableValid = false;
    }

private:
    static long long now();
    static bool settled(const FileState &state, long long readAt);

    Table m_kept;
    FileState m_keptState;
    FileState m_tableState;
    bool m_keptValid = false;
    bool m_tableValid = false;
};

long long keptTableClock();
bool keptTableSettled(const FileState &state, long long readAt);

template<class Table> long long KeptTable<Table>::now()
{
    return keptTableClock();
}

template<class Table> bool KeptTable<Table>::settled(const FileState &state, long long readAt)
{
    return keptTableSettled(state, readAt);
}

// Holds the exclusive lock of a storage file (flock on a separate lock file,
// made with its folder when missing) for the life of the object.
class WriteLock
{
public:
    explicit WriteLock(const std::string &lockPath);
    ~WriteLock();
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    int m_fd = -1;
};

// Replaces the file through the system's rewrite helper (temporary file,
// checked writes, sync, owner and mode kept, rename). StorageException on
// failure, the old file then being as it was.
void replaceFile(const std::string &path, const std::string &content);

// The fields every item has (name, enabled, description, expression):
// parseItemField() takes the field when it is one of them (false when it is
// not), *valid turning false when its value is wrong or a single field is
// repeated; formatItemFields() writes them.
bool parseItemField(const Field &field, Item *item, std::vector<std::string_view> *seen, bool *valid);
std::string formatItemFields(const Item &item);
// A single field seen twice makes the block damaged; seen holds views of
// the keys of the block's fields.
bool firstTime(std::string_view key, std::vector<std::string_view> *seen);
// The checks of the common fields; what names the kind of item.
void checkItem(const Item &item, const std::string &what);

// What the engine needs of one kind of item. Specialised for Dev and Rule.
template<class T> struct Format
{
    static const char *header();      // the block's header word
    static const char *systemPath();  // the storage file's system path
    static const char *itemText();    // "device access control record"
    static const char *newFileText(); // comment heading a new file
    // Fills item from a block's fields; false when the block is damaged.
    static bool parse(const std::vector<Field> &fields, T *item);
    static std::string format(const T &item);
    // Throws InvalidSettingException when item cannot be stored.
    static void check(const T &item);
    // Throws the exception of a name already taken by another item.
    [[noreturn]] static void nameTaken(const std::string &name);
};

// A part of the file with the item its block holds, if it parsed.
template<class T> struct StoredPart
{
    std::string text;
    std::size_t line = 1;
    bool isBlock = false;
    std::unique_ptr<T> item;
};

template<class T> std::vector<StoredPart<T>> readStored(const std::string &path)
{
    std::vector<StoredPart<T>> stored;
    for (Part &part : splitParts(readFile(path), Format<T>::header())) {
        StoredPart<T> entry;
        entry.text = std::move(part.text);
        entry.line = part.line;
        entry.isBlock = part.isBlock;
        if (part.isBlock && part.fieldsValid) {
            auto item = std::make_unique<T>();
            if (Format<T>::parse(part.fields, item.get()))
                entry.item = std::move(item);
        }
        stored.push_back(std::move(entry));
    }
    return stored;
}

template<class T> std::string joinStored(const std::vector<StoredPart<T>> &stored)
{
    std::string content;
    for (const StoredPart<T> &part : stored)
        content += part.text;
    return content;
}

template<class T> bool holdsName(const std::vector<StoredPart<T>> &stored, const std::string &name)
{
    for (const StoredPart<T> &part : stored) {
        if (part.item && part.item->name() == name)
            return true;
    }
    return false;
}

// The stored items by name; for a repeated name the first block wins. Every
// block that is not taken (damaged, or repeating a name) goes to *damaged.
template<class T> std::map<std::string, std::unique_ptr<T>> loadItems(std::vector<DamagedBlock> *damaged)
{
    std::map<std::string, std::unique_ptr<T>> table;
    damaged->clear();
    // A read only: the parts' bytes are not copied, a damaged block's name
    // is taken from the content.
    const FileBytes bytes(rootPath(Format<T>::systemPath()));
    const std::string_view content = bytes.view();
    forEachPart(content, Format<T>::header(), false, [&](Part &part) {
        if (!part.isBlock)
            return;
        if (part.fieldsValid) {
            auto item = std::make_unique<T>();
            if (Format<T>::parse(part.fields, item.get())) {
                std::string name = item->name();
                if (table.emplace(std::move(name), std::move(item)).second)
                    return;
            }
        }
        DamagedBlock block;
        block.line = part.line;
        block.name = blockName(std::string(content.substr(part.offset, part.size)));
        damaged->push_back(std::move(block));
    });
    return table;
}

template<class T> void addItem(const T &item)
{
    Format<T>::check(item);
    const std::string path = rootPath(Format<T>::systemPath());
    const WriteLock lock(path + ".lock");
    std::vector<StoredPart<T>> stored = readStored<T>(path);
    if (holdsName(stored, item.name()))
        Format<T>::nameTaken(item.name());
    std::string content = joinStored(stored);
    if (content.empty())
        content = Format<T>::newFileText();
    else if (content.back() != '\n')
        content += '\n';
    content += Format<T>::format(item);
    replaceFile(path, content);
}

// Replaces the first block of oldName in place; later blocks repeating
// oldName go too, else the next reader would find the old item again.
template<class T> void updateItem(const std::string &oldName, const T &item)
{
    Format<T>::check(item);
    const std::string path = rootPath(Format<T>::systemPath());
    const WriteLock lock(path + ".lock");
    std::vector<StoredPart<T>> stored = readStored<T>(path);
    if (!holdsName(stored, oldName))
        throw NotFoundException(std::string(Format<T>::itemText()) + " \"" + oldName + "\" is not stored");
    if (item.name() != oldName && holdsName(stored, item.name()))
        Format<T>::nameTaken(item.name());
    std::string content;
    bool replaced = false;
    for (const StoredPart<T> &part : stored) {
        if (part.item && part.item->name() == oldName) {
            if (!replaced)
                content += Format<T>::format(item);
            replaced = true;
            continue;
        }
        content += part.text;
        if (!part.text.empty() && part.text.back() != '\n')
            content += '\n';
    }
    replaceFile(path, content);
}

template<class T> void removeItem(const std::string &name)
{
    const std::string path = rootPath(Format<T>::systemPath());
    const WriteLock lock(path + ".lock");
    std::vector<StoredPart<T>> stored = readStored<T>(path);
    if (!holdsName(stored, name))
        throw NotFoundException(std::string(Format<T>::itemText()) + " \"" + name + "\" is not stored");
    std::string content;
    for (const StoredPart<T> &part : stored) {
        if (!(part.item && part.item->name() == name))
            content += part.text;
    }
    replaceFile(path, content);
}

} // namespace Storage
} // namespace KLOV
