/*
 * Keeps the last commit's failure text in one object for the whole process and signals changes to
 * it. report() takes an outcome in whatever thread the caller runs and passes it to setOutcome()
 * in the object's own thread, so m_failure is written there and needs no lock.
 */
#include "localdevicecommitstate.h"

#include <QCoreApplication>
#include <QThread>

LocalDeviceCommitState::LocalDeviceCommitState()
{
    // The first instance() call may come from a worker thread; without the move, queued reports
    // would wait on that thread's event loop instead of the application's.
    if (QCoreApplication *application = QCoreApplication::instance())
        moveToThread(application->thread());
}

LocalDeviceCommitState *LocalDeviceCommitState::instance()
{
    // Lives until the plug-in is unloaded; the pages connect to it.
    static LocalDeviceCommitState state;
    return &state;
}

void LocalDeviceCommitState::setOutcome(bool failed, const QString &message)
{
    const QString failure = failed ? message : QString();
    // A success after a success stays silent, while a failure signals again even with the same
    // text.
    if (failure == m_failure && !failed)
        return;
    m_failure = failure;
    emit changed();
}

void LocalDeviceCommitState::report(bool failed, const QString &message)
{
    if (QThread::currentThread() == thread()) {
        setOutcome(failed, message);
        return;
    }
    // The lambda holds its own copy of message, since it runs after report() has returned.
    QMetaObject::invokeMethod(
        this, [this, failed, message] { setOutcome(failed, message); }, Qt::QueuedConnection);
}
