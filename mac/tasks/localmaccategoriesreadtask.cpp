/*
 * Lists the categories of the database, each with its users, under the container element. run()
 * collects them in m_items and then calls the base class even if reading failed, and afterRun()
 * puts them into the element tree unless the status is Failed. The user list is read before the
 * database is opened, and a failure there ends the reading.
 */
#include "localmaccategoriesreadtask.h"

#include "dbhandle.h"
#include "localmaccategoryelement.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "digit.h"
#include "element.h"
#include "module.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalMacCategoriesReadTask::LocalMacCategoriesReadTask(Element *element, const ElementData *data)
    : ReadContentTask(element, data)
{
    setDescription(QObject::tr("Read MAC categories"));
}

void LocalMacCategoriesReadTask::run()
{
    readCategories();
    ReadContentTask::run();
}

void LocalMacCategoriesReadTask::readCategories()
{
    m_items.clear();
    if (!readUserList()) {
        TaskConventions::fail(this, QObject::tr("Unable to read user list"));
        return;
    }

    CatDb db(opencatdb_r());
    if (!startCategories(this, db))
        return;

    DbIteration<catdb_t, endcatent_r> iteration(db.get());
    const std::vector<QStringList> usersPerBit = usersByCategory();
    while (catent *next = getcatent_r(db.get())) {
        const DbEntry<catent, freecatent_r> entry(next);
        // An entry without a bit has no digit. It would also pass the one-bit test below, as 0 &
        // (0 - 1) is 0.
        if (entry->mask == 0)
            continue;
        auto item = std::make_unique<MacElementData>();
        item->setSynonym(decodeText(entry->name));
        item->setValue(digit(entry->mask));
        item->setName(QString::number(item->value()));
        // Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, so 8 has one bit,
        // while 12 & 11 is 8, so 12 has more.
        const bool oneBit = (entry->mask & (entry->mask - 1)) == 0;
        // A single bit can use the lists made before the loop, with the digit as index; a mask of
        // several bits has no slot there and is looked up as a whole.
        item->setUsers(oneBit ? usersPerBit[std::size_t(item->value())] : usersOfCategories(entry->mask));
        m_items.push_back(std::move(item));
    }
    // The enumeration works on the open handle, so it has to end before the handle is closed.
    iteration.end();
    db.close();
    setStatus(TaskStatus::Done);
}

void LocalMacCategoriesReadTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    replaceItems<LocalMacCategoryElement>(target, m_items);
    if (isParanoid())
        ReadContentTask::afterRun();
}
