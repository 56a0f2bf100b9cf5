/*
 * Looks a user up by name in the label database and then in the integrity database, and puts the
 * results as properties into the task's own data, next to the name. The task is marked done only
 * after both lookups; a failure in the second leaves the label properties already set. A missing
 * entry (ENOENT) gives zeros, while other errors fail the task.
 */
#include "localusermacreadtask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"

#include <cerrno>

using namespace MacTaskSupport;

LocalUserMacReadTask::LocalUserMacReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read user MAC label"));
    auto *nameOnly = new ElementData;
    nameOnly->setProperty(QStringLiteral("name"), element ? element->title() : QString());
    setData(nameOnly);
}

void LocalUserMacReadTask::run()
{
    readLabel();
    ReadPropertyHeavyTask::run();
}

void LocalUserMacReadTask::readLabel()
{
    ElementData *label = data();
    if (!label) {
        TaskConventions::fail(this, TaskConventions::undefinedTarget());
        return;
    }
    QByteArray name;
    const bool nameFits = encodeName(label->property(QStringLiteral("name")).toString(), &name);

    {
        DbHandle<macdb_t, closemacdb_r> db(openmacdb_r());
        if (!db) {
            const int error = errno;
            TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("openmacdb_r() == NULL\n%1"), error));
            return;
        }
        // Preset for the case that no lookup is made: a name that does not fit gives a null entry
        // with EINVAL, and so fails instead of reading as a user without a label.
        errno = EINVAL;
        const DbEntry<macent, freemacent_r> entry(nameFits ? getmacnam_r(db.get(), name.constData()) : nullptr);
        // Taken before close(), which may change errno. The entry itself is still used after the
        // close and is released at the end of the block.
        const int error = errno;
        db.close();
        if (entry) {
            label->setProperty(QStringLiteral("minCategory"), qulonglong(entry->min.categories));
            label->setProperty(QStringLiteral("maxCategory"), qulonglong(entry->max.categories));
            label->setProperty(QStringLiteral("minLevel"), int(entry->min.level));
            label->setProperty(QStringLiteral("maxLevel"), int(entry->max.level));
        } else if (error != ENOENT) {
            TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("getmacnam_r() == NULL\n%1"), error));
            return;
        } else {
            label->setProperty(QStringLiteral("minCategory"), qulonglong(0));
            label->setProperty(QStringLiteral("maxCategory"), qulonglong(0));
            label->setProperty(QStringLiteral("minLevel"), 0);
            label->setProperty(QStringLiteral("maxLevel"), 0);
        }
    }

    DbHandle<micdb_t, closemicdb_r> db(openmicdb_r());
    if (!db) {
        const int error = errno;
        // This call text begins with "n"; the update and remove tasks name
        // the call without it.
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("nopenmicdb_r() == NULL\n%1"), error));
        return;
    }
    // Set again because the label lookup may have left ENOENT behind: a null result that sets no
    // errno would otherwise pass for a missing entry.
    errno = EINVAL;
    const DbEntry<micent, freemicent_r> entry(nameFits ? getmicnam_r(db.get(), name.constData()) : nullptr);
    const int error = errno;
    db.close();
    if (entry) {
        label->setProperty(QStringLiteral("maxILevel"), int(entry->ilevel));
    } else if (error != ENOENT) {
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("getmicnam_r() == NULL\n%1"), error));
        return;
    } else {
        label->setProperty(QStringLiteral("maxILevel"), 0);
    }
    setStatus(TaskStatus::Done);
}
