/*
 * Turns device access control records into [device] text blocks and back, and offers them to the
 * process through one shared object. On a load, the storage engine splits the file and hands the
 * fields of each well-formed block to the parser here, which rejects a block by returning false.
 * On an add or update, the engine checks the record, takes the lock file and appends or swaps in
 * the formatted text. The object's recursive mutex guards its table and its list of damaged blocks
 * in this process, while the lock file keeps other processes out during a change.
 */
#include "klov/devicesfile.h"

#include "itemstorage.h"

#include <cstdio>
#include <string_view>

// Keys compared by size first: a load compares each field's key with
// several.
using namespace std::string_view_literals;

namespace KLOV {

namespace Storage {

template<> const char *Format<Dev>::header()
{
    return "device";
}

template<> const char *Format<Dev>::systemPath()
{
    return "/var/lib/klov/devices";
}

template<> const char *Format<Dev>::itemText()
{
    return "device access control record";
}

template<> const char *Format<Dev>::newFileText()
{
    return "# Device access control records: one [device] block each (docs/device-access.md).\n\n";
}

// Runs both before a write and at the end of parse(), so a record that can be stored can also be
// read back.
template<> void Format<Dev>::check(const Dev &record)
{
    static const std::string what = itemText();
    checkItem(record, what);
    checkText("The user of the ", what, record.user(), true, false);
    checkText("The group of the ", what, record.group(), true, false);
    // setMode() takes any int, so the range is enforced here: 07777 (4095) passes, 010000 (4096)
    // and -1 do not.
    if (record.mode() < 0 || record.mode() > 07777)
        throw InvalidSettingException("The access mode of the " + what + " is not between 0 and 07777");
    for (const std::string &rule : record.rules())
        checkText("A rule name of the ", what, rule, false, false);
}

template<> void Format<Dev>::nameTaken(const std::string &)
{
    throw SettingNameException();
}

template<> bool Format<Dev>::parse(const std::vector<Field> &fields, Dev *record)
{
    // The keys of fields, which outlive the parse.
    std::vector<std::string_view> seen;
    // At most ten different single keys get in (three common, seven here), so the list never
    // reallocates.
    seen.reserve(16);
    bool valid = true;
    for (const Field &field : fields) {
        if (parseItemField(field, record, &seen, &valid))
            continue;
        // Stays 0 when a number fails to parse or an earlier field was bad; the setters then store
        // 0, but the record is rejected after the loop.
        unsigned long long number = 0;
        if (field.key == "rule"sv) {
            // Rules may repeat and keep their order, so they skip the firstTime() test below.
            record->rules().push_back(field.value);
            continue;
        }
        if (field.key == "user"sv) {
            record->setUser(field.value);
        } else if (field.key == "group"sv) {
            record->setGroup(field.value);
        } else if (field.key == "mode"sv) {
            // Read as octal: "0644" gives 420, while "0688" fails on the digit 8.
            valid = valid && parseOctal(field.value, 07777, &number);
            record->setMode(int(number));
        } else if (field.key == "level"sv) {
            valid = valid && parseDecimal(field.value, 255, &number);
            record->setLev(static_cast<unsigned char>(number));
        } else if (field.key == "categories"sv) {
            valid = valid && parseHex(field.value, ~0ULL, &number);
            record->setCat(static_cast<unsigned long>(number));
        } else if (field.key == "success"sv) {
            valid = valid && parseHex(field.value, 0xFFFFFFFFULL, &number);
            record->setSuccAudit(static_cast<unsigned int>(number));
        } else if (field.key == "failure"sv) {
            valid = valid && parseHex(field.value, 0xFFFFFFFFULL, &number);
            record->setFailAudit(static_cast<unsigned int>(number));
        } else {
            return false;
        }
        valid = valid && firstTime(field.key, &seen);
    }
    // A block without a name fails the check of the name.
    if (!valid)
        return false;
    // A bad value must not end the whole load: the exception becomes false, and loadItems() lists
    // the block as damaged and goes on.
    try {
        check(*record);
    } catch (const InvalidSettingException &) {
        return false;
    }
    return true;
}

template<> std::string Format<Dev>::format(const Dev &record)
{
    char mode[16];
    // Mode 420 is written as "0644", the base that parseOctal() reads.
    std::snprintf(mode, sizeof mode, "%04o", unsigned(record.mode()));
    std::string text = "[device]\n" + formatItemFields(record);
    text += "user=" + escape(record.user()) + "\n";
    text += "group=" + escape(record.group()) + "\n";
    text += std::string("mode=") + mode + "\n";
    text += "level=" + std::to_string(unsigned(record.lev())) + "\n";
    text += "categories=" + hex(record.cat()) + "\n";
    text += "success=" + hex(record.succAudit()) + "\n";
    text += "failure=" + hex(record.failAudit()) + "\n";
    for (const std::string &expression : record.expressions())
        text += "expression=" + escape(expression) + "\n";
    for (const std::string &rule : record.rules())
        text += "rule=" + escape(rule) + "\n";
    // The blank line belongs to this block's bytes, so it goes when the block is removed or
    // replaced.
    return text + "\n";
}

} // namespace Storage

DevicesFile &DevicesFile::instance()
{
    static DevicesFile file;
    return file;
}

struct DevicesFile::Kept : Storage::KeptTable<DevicesFile::Table>
{
};

DevicesFile::DevicesFile()
    : m_kept(std::make_unique<Kept>())
{
}

// Defined here, where Kept is complete, because the unique_ptr has to delete it.
DevicesFile::~DevicesFile() = default;

void DevicesFile::load()
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_kept->load(fileName(), &m_table, [this]() {
        std::vector<DamagedBlock> damaged;
        Table table = Storage::loadItems<Dev>(&damaged);
        // Swapped only after the read succeeded, so an exception leaves the old list. When the
        // kept table is given back this does not run, and the list still describes that same file.
        m_damaged.swap(damaged);
        return table;
    });
}

void DevicesFile::add(const Dev &record)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::addItem(record);
}

void DevicesFile::update(const std::string &oldName, const Dev &record)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::updateItem(oldName, record);
}

void DevicesFile::remove(const std::string &name)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::removeItem<Dev>(name);
}

void DevicesFile::clearTable()
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_kept->clear(&m_table);
}

std::string DevicesFile::fileName()
{
    return Storage::rootPath(Storage::Format<Dev>::systemPath());
}

std::string DevicesFile::lockFileName()
{
    // Must stay the same path that addItem(), updateItem() and removeItem() build for their
    // WriteLock.
    return fileName() + ".lock";
}

} // namespace KLOV
