#include "taskobserver.h"

#include "abstracttask.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

namespace {
QPointer<TaskObserver> theObserver;

void deleteObserver()
{
    delete theObserver.data();
}
} // namespace

TaskObserver *TaskObserver::instance(QObject *parent)
{
    if (!theObserver) {
        theObserver = new TaskObserver(parent);
        if (!parent)
            qAddPostRoutine(deleteObserver);
    }
    return theObserver.data();
}

TaskObserver::TaskObserver(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<TaskDescription>();
}

TaskObserver::~TaskObserver()
{
    // Runs still going are waited for; their after-runs are dropped with
    // the queued calls that carry them.
    m_pool.waitForDone();
}

void TaskObserver::performTask(AbstractTask *task)
{
    if (!task)
        return;
    ++m_pending;
    task->m_description.serial = ++m_lastSerial;
    emit taskAccepted(task);
    emit taskStarted(task->taskDescription());
    QPointer<TaskObserver> self(this);
    m_pool.start([self, task]() {
        task->run();
        if (!self) {
            delete task;
            return;
        }
        QMetaObject::invokeMethod(self.data(), [self, task]() { self->finishTask(task); },
                                  Qt::QueuedConnection);
    });
}

void TaskObserver::finishTask(AbstractTask *task)
{
    std::unique_ptr<AbstractTask> owned(task);
    if (owned->element()) {
        owned->afterRun();
        owned->finishAfterRun();
    }
    const TaskDescription description = owned->taskDescription();
    owned.reset();
    --m_pending;
    emit taskFinished(description);
    if (m_pending == 0)
        emit idle();
}

bool TaskObserver::waitForIdle(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (m_pending > 0) {
        if (timeoutMs >= 0 && timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // Deferred deletions of removed nodes, so callers see the final tree.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void TaskObserver::notifyReadDelivered(Element *element, const ElementData *data)
{
    emit readDelivered(element, data);
}
