#pragma once

// The storage engine under DevicesFile and RulesFile: one text file per kind
// of item under the system root, made of blocks. docs/device-access.md
// describes the format. Internal to the library.

#include "klov/damagedblock.h"
#include "klov/exceptions.h"
#include "klov/item.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace KLOV {
namespace Storage {

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(const std::string &text);
// Throws InvalidSettingException naming what when text cannot be stored: not
// UTF-8, empty where a value is needed, or holding a control character (a
// line break, tab and carriage return are allowed where lineBreaks is true).
void checkText(const std::string &what, const std::string &text, bool mayBeEmpty, bool lineBreaks);

// The value forms of the format.
std::string escape(const std::string &text);
bool unescape(const std::string &text, std::string *result);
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
    std::string text;
    // The line the part starts on, counted from 1.
    std::size_t line = 1;
    bool isBlock = false;
    // The block's fields; false when a line of it is not "key=value" with a
    // valid escape.
    bool fieldsValid = false;
    std::vector<Field> fields;
};

std::vector<Part> splitParts(const std::string &content, const std::string &header);
// The value of the first "name=" line of a block's text (unescaped when it
// can be), empty when there is none.
std::string blockName(const std::string &text);

// The storage file inside the system root (absolute is its system path).
std::string rootPath(const char *absolute);

// Reads a whole file; a missing file is empty. StorageException otherwise.
std::string readFile(const std::string &path);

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
bool parseItemField(const Field &field, Item *item, std::vector<std::string> *seen, bool *valid);
std::string formatItemFields(const Item &item);
// A single field seen twice makes the block damaged.
bool firstTime(const std::string &key, std::vector<std::string> *seen);
// The checks of the common fields; what names the kind of item.
void checkItem(const Item &item, const std::string &what);

// What the engine needs of one kind of item. Specialised for Dev and Rule.
template <class T>
struct Format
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
template <class T>
struct StoredPart
{
    std::string text;
    std::size_t line = 1;
    bool isBlock = false;
    std::unique_ptr<T> item;
};

template <class T>
std::vector<StoredPart<T>> readStored(const std::string &path)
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

template <class T>
std::string joinStored(const std::vector<StoredPart<T>> &stored)
{
    std::string content;
    for (const StoredPart<T> &part : stored)
        content += part.text;
    return content;
}

template <class T>
bool holdsName(const std::vector<StoredPart<T>> &stored, const std::string &name)
{
    for (const StoredPart<T> &part : stored) {
        if (part.item && part.item->name() == name)
            return true;
    }
    return false;
}

// The stored items by name; for a repeated name the first block wins. Every
// block that is not taken (damaged, or repeating a name) goes to *damaged.
template <class T>
std::map<std::string, std::unique_ptr<T>> loadItems(std::vector<DamagedBlock> *damaged)
{
    std::map<std::string, std::unique_ptr<T>> table;
    damaged->clear();
    for (StoredPart<T> &part : readStored<T>(rootPath(Format<T>::systemPath()))) {
        if (!part.isBlock)
            continue;
        if (part.item) {
            const std::string name = part.item->name();
            if (table.emplace(name, std::move(part.item)).second)
                continue;
        }
        DamagedBlock block;
        block.line = part.line;
        block.name = blockName(part.text);
        damaged->push_back(std::move(block));
    }
    return table;
}

template <class T>
void addItem(const T &item)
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
template <class T>
void updateItem(const std::string &oldName, const T &item)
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

template <class T>
void removeItem(const std::string &name)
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
