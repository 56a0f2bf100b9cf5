/*
 * Removes the level of the element from the database by its name and then runs the program that
 * sets up the file system labels. run() calls the base class afterwards, whether or not the
 * removal worked.
 */
#include "localmacleveldeletetask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "programrun.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalMacLevelDeleteTask::LocalMacLevelDeleteTask(Element *element)
    : DeleteTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Remove MAC level"));
}

void LocalMacLevelDeleteTask::run()
{
    removeLevel();
    DeleteTask::run();
}

void LocalMacLevelDeleteTask::removeLevel()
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
    QByteArray name;
    int result = -1;
    // Stands for a name that cannot be encoded, in which case rmlevnam_r() is not called and
    // result stays -1.
    int error = EINVAL;
    if (encodeName(level->synonym(), &name)) {
        result = rmlevnam_r(db.get(), name.constData());
        error = errno;
    }
    // Comes after errno is saved, since closing may change it, and before the follow-up program
    // starts, so this task no longer holds the database open while it runs.
    db.close();
    if (result != 0) {
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("rmlevnam_r() != 0\n%1"), error));
        return;
    }
    // Reached only if the removal worked; each failure returns earlier and so skips the program.
    setStatus(TaskStatus::Done);
    ProgramRun::runFollowUp(this, QStringLiteral("/usr/sbin/qim-init-fs"), {});
}
