#include "localmaclevelcreatetask.h"

#include "dbhandle.h"
#include "localmaclevelelement.h"
#include "mactasksupport.h"
#include "programrun.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"
#include "module.h"
#include "systemroot.h"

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

    DbHandle<levdb_t, closelevdb_r> db(openlevdb_r());
    if (!db) {
        const int error = errno;
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("openlevdb_r() == 0\n%1"), error));
        return;
    }
    if (setlevent_r(db.get()) < 0) {
        const int error = errno;
        db.close();
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("setlevent_r( levelHandler ) < 0\n%1"), error));
        return;
    }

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

    int result = -1;
    int error = EINVAL;
    if (nameFits) {
        const DbEntry<levent, freelevent_r> entry = newLevEntry(name, number);
        result = entry ? putlevent_r(db.get(), entry.get()) : -1;
        error = errno;
    }
    db.close();
    if (result != 0) {
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("putlevent_r() != 0\n%1"), error));
        return;
    }
    setStatus(TaskStatus::Done);
    ProgramRun::runFollowUp(this, SystemRoot::path(QStringLiteral("/usr/sbin/qim-init-fs")), {});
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
