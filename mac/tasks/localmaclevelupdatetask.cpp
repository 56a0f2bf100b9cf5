/*
 * Gives a level a new name in the level database while holding the level change lock. run() scans
 * the stored entries for another level of that name, then hands the open database to putLevel(),
 * which writes, closes it and sets the status. afterRun() copies the task's data into the element
 * unless the run failed.
 */
#include "localmaclevelupdatetask.h"

#include "databaselock.h"
#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <cerrno>
#include <cstring>

using namespace MacTaskSupport;

LocalMacLevelUpdateTask::LocalMacLevelUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update MAC Level"));
}

void LocalMacLevelUpdateTask::run()
{
    updateLevel();
    UpdateTask::run();
}

void LocalMacLevelUpdateTask::updateLevel()
{
    const MacElementData *level = TaskConventions::targetData<MacElementData>(this);
    if (!level)
        return;

    // Check and put are one step against other tasks and processes.
    const DatabaseLock lock({levelLockFile()});
    if (!DatabaseLock::lockOrFail(this, lock))
        return;
    LevDb db(openlevdb_r());
    if (!startLevels(this, db))
        return;

    // Compared as stored: the put writes the value's 8 bits.
    const std::uint8_t number = levelByte(level->value());
    QByteArray name;
    const bool nameFits = encodeName(level->synonym(), &name);
    {
        // The scan has its own block, so that endlevent_r ends the iteration before putLevel()
        // writes through the same handle.
        DbIteration<levdb_t, endlevent_r> iteration(db.get());
        while (levent *next = getlevent_r(db.get())) {
            const DbEntry<levent, freelevent_r> entry(next);
            // The level's own entry is no conflict: level 3 may be put again under its current
            // name. A name that does not fit matches nothing here; putLevel() refuses it with
            // EINVAL.
            if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0 && entry->level != number) {
                TaskConventions::fail(this,
                       QObject::tr("Level name \"%1\" already exists").arg(level->synonym()));
                return;
            }
        }
    }

    putLevel(this, db, nameFits, name, number);
}

void LocalMacLevelUpdateTask::afterRun()
{
    Element *target = element();
    const MacElementData *level = macData(this);
    if (target && level && !isParanoid() && status() != TaskStatus::Failed)
        assignMacData(target, *level);
    UpdateTask::afterRun();
}
