/*
 * Ties Rule to the generic item storage: the Format<Rule> specialisations give the storage
 * templates the path, the texts, the check and the conversion between rules and [rule] blocks,
 * while RulesFile offers one process-wide object that runs these operations under m_mutex. load()
 * fills m_table and m_damaged; add(), update() and remove() hand the change to the storage
 * functions and do not touch m_table themselves.
 */
#include "klov/rulesfile.h"

#include "itemstorage.h"

namespace KLOV {

namespace Storage {

template<> const char *Format<Rule>::header()
{
    return "rule";
}

template<> const char *Format<Rule>::systemPath()
{
    return "/var/lib/klov/rules";
}

template<> const char *Format<Rule>::itemText()
{
    return "device access control rule";
}

template<> const char *Format<Rule>::newFileText()
{
    return "# Device access control rules: one [rule] block each (docs/device-access.md).\n\n";
}

template<> void Format<Rule>::check(const Rule &rule)
{
    checkItem(rule, itemText());
}

template<> void Format<Rule>::nameTaken(const std::string &name)
{
    throw RuleNameException(name);
}

template<> bool Format<Rule>::parse(const std::vector<Field> &fields, Rule *rule)
{
    // The keys of fields, which outlive the parse.
    std::vector<std::string_view> seen;
    seen.reserve(16);
    bool valid = true;
    for (const Field &field : fields) {
        // A false return ends the parse at once, while a cleared valid flag lets the remaining
        // fields be read before the block is refused.
        if (!parseItemField(field, rule, &seen, &valid))
            return false;
    }
    if (!valid)
        return false;
    // Fields that are fine one by one can still make a rule that check() rejects; here that
    // exception becomes a plain false.
    try {
        check(*rule);
    } catch (const InvalidSettingException &) {
        return false;
    }
    return true;
}

template<> std::string Format<Rule>::format(const Rule &rule)
{
    std::string text = "[rule]\n" + formatItemFields(rule);
    for (const std::string &expression : rule.expressions())
        text += "expression=" + escape(expression) + "\n";
    return text + "\n";
}

} // namespace Storage

RulesFile &RulesFile::instance()
{
    static RulesFile file;
    return file;
}

// Defined here, so the constructor and the defaulted destructor below see the complete type that
// m_kept owns.
struct RulesFile::Kept : Storage::KeptTable<RulesFile::Table>
{
};

RulesFile::RulesFile()
    : m_kept(std::make_unique<Kept>())
{
}

RulesFile::~RulesFile() = default;

void RulesFile::load()
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_kept->load(fileName(), &m_table, [this]() {
        std::vector<DamagedBlock> damaged;
        Table table = Storage::loadItems<Rule>(&damaged);
        // Swapped in after loadItems() has returned: if it throws, m_damaged keeps its former
        // list.
        m_damaged.swap(damaged);
        return table;
    });
}

void RulesFile::add(const Rule &rule)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::addItem(rule);
}

void RulesFile::update(const std::string &oldName, const Rule &rule)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::updateItem(oldName, rule);
}

void RulesFile::remove(const std::string &name)
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    Storage::removeItem<Rule>(name);
}

void RulesFile::clearTable()
{
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    m_kept->clear(&m_table);
}

std::string RulesFile::fileName()
{
    return Storage::rootPath(Storage::Format<Rule>::systemPath());
}

std::string RulesFile::lockFileName()
{
    return fileName() + ".lock";
}

} // namespace KLOV
