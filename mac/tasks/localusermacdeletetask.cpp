/*
 * Removes a user's entry from the label database, then from the integrity database, and logs each
 * outcome. A missing entry (ENOENT) counts as success and leaves no record. Any other failure in
 * the first database ends the run before the second is opened. Whether the records were written is
 * gathered in one flag and handed to decide with the result.
 */
#include "localusermacdeletetask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "mlog.h"

#include <cerrno>

using namespace MacTaskSupport;

// The title is copied now, so the run itself does not need the element.
LocalUserMacDeleteTask::LocalUserMacDeleteTask(Element *element)
    : DeleteTask(element)
    , m_name(element ? element->title() : QString())
{
    setDescription(QObject::tr("Remove user MAC label"));
}

void LocalUserMacDeleteTask::run()
{
    removeLabel();
    DeleteTask::run();
}

void LocalUserMacDeleteTask::removeLabel()
{
    MLog *log = MLog::instance();
    QByteArray name;
    const bool nameFits = encodeName(m_name, &name);
    bool stored = true;

    DbHandle<macdb_t, closemacdb_r> macDb(openmacdb_r());
    if (!macDb) {
        const int error = errno;
        TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr("openmacdb_r() == NULL\n%1"), error));
        return;
    }
    int result = -1;
    // Stands when the name cannot be encoded: the removal is skipped, then logged and reported as
    // failed with EINVAL.
    int error = EINVAL;
    if (nameFits) {
        result = rmmacnam_r(macDb.get(), name.constData());
        // Saved at once, because closing the database or writing the log may change errno.
        error = errno;
    }
    macDb.close();
    // ENOENT: the user had no entry, nothing was removed, nothing to log.
    if (result == 0 || error != ENOENT)
        stored = log->writeUserLog(MLog::UserMacLabel, result == 0, m_name, QStringLiteral("-:-:-:-"), QString());
    if (result != 0 && error != ENOENT) {
        TaskConventions::decide(this, false, TaskConventions::callFailed(QObject::tr("rmmacnam_r() != 0\n%1"), error),
                                stored);
        return;
    }

    DbHandle<micdb_t, closemicdb_r> micDb(openmicdb_r());
    if (!micDb) {
        error = errno;
        TaskConventions::decide(this, false,
                                TaskConventions::callFailed(QObject::tr("openmicdb_r() == NULL\n%1"), error), stored);
        return;
    }
    // The name is known to be encoded here, since one that did not fit has already returned above.
    result = rmmicnam_r(micDb.get(), name.constData());
    error = errno;
    micDb.close();
    if (result == 0 || error != ENOENT) {
        // Written before the flags are combined: inside the && a failed first record would
        // suppress this one.
        const bool logged
            = log->writeUserLog(MLog::UserIntegrityLevel, result == 0, m_name, QStringLiteral("-:-"), QString());
        stored = stored && logged;
    }
    if (result != 0 && error != ENOENT)
        TaskConventions::decide(this, false, TaskConventions::callFailed(QObject::tr("rmmicnam_r() != 0\n%1"), error),
                                stored);
    else
        TaskConventions::decide(this, true, QString(), stored);
}

void LocalUserMacDeleteTask::afterRun()
{
    // The user node is removed by the console, not by this task.
}
