/*
 * Removes the category of the element from the database, found by its name and not by its mask.
 * run() makes the removal, which sets the status to Done or Failed, and then calls the base class
 * in either case.
 */
#include "localmaccategorydeletetask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalMacCategoryDeleteTask::LocalMacCategoryDeleteTask(Element *element)
    : DeleteTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Remove MAC category"));
}

void LocalMacCategoryDeleteTask::run()
{
    removeCategory();
    DeleteTask::run();
}

void LocalMacCategoryDeleteTask::removeCategory()
{
    const MacElementData *category = TaskConventions::targetData<MacElementData>(this);
    if (!category)
        return;
    DbHandle<catdb_t, closecatdb_r> db(opencatdb_r());
    if (!db) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("opencatdb_r() == 0\n%1"), error));
        return;
    }
    QByteArray name;
    int result = -1;
    // Reported when the name cannot be encoded: rmcatnam_r() is then not called, and result stays
    // -1.
    int error = EINVAL;
    if (encodeName(category->synonym(), &name)) {
        result = rmcatnam_r(db.get(), name.constData());
        // Taken before close(), which may overwrite errno. The value counts only if result is not
        // 0.
        error = errno;
    }
    db.close();
    if (result != 0)
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("rmcatnam_r() != 0\n%1"), error));
    else
        setStatus(TaskStatus::Done);
}
