/*
 * Lists the levels of the database, each with its users, under the container element. run() fills
 * m_items and then calls the base class, even after a failure; afterRun() replaces the items in
 * the tree. The user list is read first, and without it the database is not opened.
 */
#include "localmaclevelsreadtask.h"

#include "dbhandle.h"
#include "localmaclevelelement.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalMacLevelsReadTask::LocalMacLevelsReadTask(Element *element, const ElementData *data)
    : ReadContentTask(element, data)
{
    setDescription(QObject::tr("Read MAC levels"));
}

void LocalMacLevelsReadTask::run()
{
    readLevels();
    ReadContentTask::run();
}

void LocalMacLevelsReadTask::readLevels()
{
    m_items.clear();
    if (!readUserList()) {
        TaskConventions::fail(this, QObject::tr("Unable to read user list"));
        return;
    }

    LevDb db(openlevdb_r());
    if (!startLevels(this, db))
        return;

    DbIteration<levdb_t, endlevent_r> iteration(db.get());
    const std::vector<QStringList> usersPerLevel = usersByLevel();
    while (levent *next = getlevent_r(db.get())) {
        const DbEntry<levent, freelevent_r> entry(next);
        // No entry is skipped here, because 0 is a level like the others, unlike an empty category
        // mask.
        auto item = std::make_unique<MacElementData>();
        item->setSynonym(decodeText(entry->name));
        item->setValue(entry->level);
        item->setName(QString::number(item->value()));
        // The stored level is the index and operator[] does not check it, so usersByLevel() has to
        // return a slot for each level that can be stored.
        item->setUsers(usersPerLevel[entry->level]);
        m_items.push_back(std::move(item));
    }
    // Must come before close(), as the enumeration still needs the open handle.
    iteration.end();
    db.close();
    setStatus(TaskStatus::Done);
}

void LocalMacLevelsReadTask::afterRun()
{
    Element *target = element();
    // After a failure the container keeps its former items instead of being emptied.
    if (!target || status() == TaskStatus::Failed)
        return;
    replaceItems<LocalMacLevelElement>(target, m_items);
    if (isParanoid())
        ReadContentTask::afterRun();
}
