#include "localusermacdeletetask.h"

#include "dbhandle.h"
#include "mactasksupport.h"

#include "element.h"
#include "mlog.h"

#include <cerrno>

using namespace MacTaskSupport;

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
        finish(this, TaskStatus::Failed, internalError(QObject::tr("openmacdb_r() == NULL\n%1"), errno));
        return;
    }
    int result = -1;
    int error = EINVAL;
    if (nameFits) {
        result = rmmacnam_r(macDb.get(), name.constData());
        error = errno;
    }
    macDb.close();
    // No entry (ENOENT) is nothing removed: no record.
    if (result == 0 || error != ENOENT)
        stored = log->writeUserLog(MLog::UserMacLabel, result == 0, m_name, QStringLiteral("-:-:-:-"), QString());
    if (result != 0 && error != ENOENT) {
        const QString message = internalError(QObject::tr("rmmacnam_r() != 0\n%1"), error);
        finish(this, TaskStatus::Failed, stored ? message : withUnloggedLine(message));
        return;
    }

    DbHandle<micdb_t, closemicdb_r> micDb(openmicdb_r());
    if (!micDb) {
        const QString message = internalError(QObject::tr("openmicdb_r() == NULL\n%1"), errno);
        finish(this, TaskStatus::Failed, stored ? message : withUnloggedLine(message));
        return;
    }
    result = rmmicnam_r(micDb.get(), name.constData());
    error = errno;
    micDb.close();
    if (result == 0 || error != ENOENT)
        stored = log->writeUserLog(MLog::UserIntegrityLevel, result == 0, m_name, QStringLiteral("-:-"), QString())
            && stored;
    if (result != 0 && error != ENOENT) {
        const QString message = internalError(QObject::tr("rmmicnam_r() != 0\n%1"), error);
        finish(this, TaskStatus::Failed, stored ? message : withUnloggedLine(message));
    } else if (stored) {
        finish(this, TaskStatus::Done);
    } else {
        finish(this, TaskStatus::DoneWithWarning, unloggedMessage());
    }
}

void LocalUserMacDeleteTask::afterRun()
{
    // The user node is removed by the console, not by this task.
}
