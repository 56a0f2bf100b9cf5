#include "localmaclevelcreatetask.h"

#include "databaselock.h"
#include "dbhandle.h"
#include "localmaclevelelement.h"
#include "mactasksupport.h"
#include "programrun.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"
#include "module.h"

#include <cerrno>
#include <cstring>

using namespace MacTaskSupport;

LocalMacLevelCreateTask::LocalMacLevelCreateTask(Element *element, const ElementData *data)
    : CreateTask(element, data)
{
    setDescription(QObject::tr("Create MAC level"));
}

void LocalMacLevelCreateTask::run()
{
    createLevel();
    CreateTask::run();
}

void LocalMacLevelCreateTask::createLevel()
{
    const MacElementData *level = TaskConventions::targetData<MacElementData>(this);
    if (!level)
        return;

    {
        // Check and put are one step against other tasks and processes; the
        // follow-up program runs after the lock is given back.
        const DatabaseLock lock({levelLockFile()});
        if (!DatabaseLock::lockOrFail(this, lock))
            return;
        LevDb db(openlevdb_r());
        if (!startLevels(this, db))
            return;

        // Compared as stored: the put writes the value's 8 bits, so a value that
        // wraps onto a stored level must not replace it.
        const std::uint8_t number = levelByte(level->value());
        QByteArray name;
        const bool nameFits = encodeName(level->synonym(), &name);
        {
            DbIteration<levdb_t, endlevent_r> iteration(db.get());
            while (levent *next = getlevent_r(db.get())) {
                const DbEntry<levent, freelevent_r> entry(next);
                if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0) {
                    TaskConventions::fail(this,
                           QObject::tr("Level name \"%1\" already exists").arg(level->synonym()));
                    return;
                }
                if (entry->level == number) {
                    TaskConventions::fail(this,
                           QObject::tr("Level value \"%1\" already exists").arg(level->value()));
                    return;
                }
            }
        }

        if (!putLevel(this, db, nameFits, name, number))
            return;
    }
    ProgramRun::runFollowUp(this, QStringLiteral("/usr/sbin/qim-init-fs"), {});
}

void LocalMacLevelCreateTask::afterRun()
{
    CreateTask::afterRun();
    Element *target = element();
    const MacElementData *level = macData(this);
    if (!target || !level || isParanoid() || status() == TaskStatus::Failed)
        return;
    auto *node = new LocalMacLevelElement(target->module(), &Module::isAdministrator);
    // The page may leave the name empty: the node is then titled with the
    // level's number, as the list read titles it.
    node->setTitle(level->name().isEmpty() ? QString::number(level->value()) : level->name());
    node->setElementData(level->clone());
    target->append(node);
    node->emitSetCurrentNode();
}
