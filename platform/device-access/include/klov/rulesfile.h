#pragma once

#include "klov/rule.h"

#include "klov/damagedblock.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KLOV {

// The process-wide store of device access control rules.
//
// load() reads the stored rules into the table; add(), update() and
// remove() change the storage itself: each takes the storage's lock file,
// reads what is stored now, checks it (a name clash throws
// RuleNameException) and writes the whole file back in one atomic
// replace, all under the lock, so neither other processes nor other threads
// can slip a change in between. They neither read nor change the table.
//
// The object guards its table: every operation locks the object's own
// (recursive) mutex. A caller that walks the table holds the object locked
// for the whole of load, walk and emptying, so that another thread's load or
// emptying cannot change the table beneath it:
//
//     KLOV::RulesFile &file = KLOV::RulesFile::instance();
//     std::lock_guard<KLOV::RulesFile> hold(file);
//     file.load();
//     for (const auto &entry : file.table()) ...
//     file.clearTable();
//
// The table is what was read: a caller reads it and does not change it.
// clearTable() keeps the rules of a load aside and the next load() gives them
// back when the storage file is still the file they were read from (and had
// not changed for some seconds before), so that a task per rule does not
// parse the whole file each time (Storage::KeptTable).
//
// Failures are std::exceptions (klov/exceptions.h).
class RulesFile
{
public:
    // Rule name (UTF-8 bytes, in byte order) to the rule; the table owns
    // the rules.
    using Table = std::map<std::string, std::unique_ptr<Rule>>;

    static RulesFile &instance();

    // Replaces the table with the stored rules and the list of damaged
    // blocks with those of the file. On failure both are left as they were.
    virtual void load();
    // Stores a new rule; RuleNameException when its name is taken.
    virtual void add(const Rule &rule);
    // Replaces the stored rule oldName with rule (which may rename it);
    // RuleNameException when the new name is another rule's,
    // NotFoundException when oldName is not stored.
    virtual void update(const std::string &oldName, const Rule &rule);
    // Removes the stored rule; NotFoundException when it is not stored.
    virtual void remove(const std::string &name);

    virtual ~RulesFile();

    // Locks and unlocks the object (std::lock_guard<RulesFile> works).
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

    // The table; use it only while holding the object locked.
    Table &table() { return m_table; }
    // The blocks the last load() left out of the table, in file order. Use
    // it only while holding the object locked.
    const std::vector<DamagedBlock> &damagedBlocks() const { return m_damaged; }

    // Deletes every rule of the table and clears it.
    void clearTable();

    // The storage file and its lock file, inside the system root.
    static std::string fileName();
    static std::string lockFileName();

private:
    RulesFile();
    RulesFile(const RulesFile &) = delete;
    RulesFile &operator=(const RulesFile &) = delete;

    struct Kept;

    std::recursive_mutex m_mutex;
    Table m_table;
    std::vector<DamagedBlock> m_damaged;
    std::unique_ptr<Kept> m_kept;
};

} // namespace KLOV
