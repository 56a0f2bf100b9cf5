#pragma once

#include "dbhandle.h"

#include <velcor/mic.h>

#include <QByteArray>
#include <QString>

#include "element.h"
#include "macelementdata.h"
#include "module.h"

#include <QList>

#include <cstdint>
#include <memory>
#include <vector>

class AbstractTask;

// Small pieces shared by the MAC tasks: names handed to the label database
// and texts coming back from it.
namespace MacTaskSupport {

// The bit mask of a category: 1 shifted left by (value modulo 64), taken as
// a non-negative remainder so that no value shifts out of range.
std::uint64_t categoryMask(int value);

// The task's data as MacElementData, or null when it has none of that kind
// (the after-runs; run() checks with TaskConventions::targetData).
MacElementData *macData(const AbstractTask *task);

// Puts data into the element's MacElementData (a copy of it when the
// element has none yet) and tells the views.
void assignMacData(Element *element, const MacElementData &data);

// The level as the database stores it (8 bits).
std::uint8_t levelByte(int value);

// A name in the local 8-bit encoding for the C library. False when the name
// holds a NUL: the library would see only the part before it, another name,
// so callers refuse it the way the library refuses a name it cannot store
// (EINVAL).
bool encodeName(const QString &name, QByteArray *encoded);

// A text of the library decoded from the local 8-bit encoding; a null text
// gives an empty string.
QString decodeText(const char *text);

// Entries for a put, as the library wants them: a malloc()ed block with a
// strdup() copy of the name, released with the family's free function right
// after the put. Null, with errno ENOMEM, when memory ran out.
DbEntry<catent, freecatent_r> newCatEntry(const QByteArray &name, std::uint64_t mask);
DbEntry<levent, freelevent_r> newLevEntry(const QByteArray &name, std::uint8_t level);

// The change locks of the category and level databases (DatabaseLock): a
// task holds the lock from the first look at the stored entries to the end
// of its put, so that a create or rename that passed the checks cannot meet
// an entry another task or process put meanwhile.
QString categoryLockFile();
QString levelLockFile();

using CatDb = DbHandle<catdb_t, closecatdb_r>;
using LevDb = DbHandle<levdb_t, closelevdb_r>;

// Starts an iteration of a database just opened into db. When the open or
// the start failed, the task ends with the call's text (the error number
// of the failing call), db is closed and false is returned.
bool startCategories(AbstractTask *task, CatDb &db);
bool startLevels(AbstractTask *task, LevDb &db);

// Puts the entry {name, key} (refused as EINVAL when the name does not fit),
// closes db and ends the task: done, or failed with the put's call text.
// True when the put succeeded.
bool putCategory(AbstractTask *task, CatDb &db, bool nameFits, const QByteArray &name, std::uint64_t mask);
bool putLevel(AbstractTask *task, LevDb &db, bool nameFits, const QByteArray &name, std::uint8_t level);

using MacItems = std::vector<std::unique_ptr<MacElementData>>;

// The after-run of the list reads: one node of class Node per item, titled
// with the item's name and carrying it as its data, in place of the list's
// children. The items pass to the nodes.
template<typename Node> void replaceItems(Element *list, MacItems &items)
{
    Module *itemModule = list->module();
    QList<TreeNode *> nodes;
    for (std::unique_ptr<MacElementData> &item : items) {
        auto *node = new Node(itemModule, &Module::isAdministrator);
        node->setTitle(item->name());
        node->setElementData(item.release());
        nodes.append(node);
    }
    items.clear();
    list->clearDelete();
    list->append(nodes);
}

} // namespace MacTaskSupport
