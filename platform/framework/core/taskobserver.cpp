#include "taskobserver.h"

#include "abstracttask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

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
    m_afterRunTimer.setSingleShot(true);
    m_afterRunTimer.setInterval(0);
    connect(&m_afterRunTimer, &QTimer::timeout, this, &TaskObserver::finishNext);
}

TaskObserver::~TaskObserver()
{
    // Runs still going are waited for; their after-runs are dropped with
    // the queued calls that carry them.
    m_pool.waitForDone();
    for (const Due &due : qAsConst(m_ran))
        delete due.task;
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
        QMetaObject::invokeMethod(
            self.data(), [self, task]() { self->taskRan(task); }, Qt::QueuedConnection);
    });
}

void TaskObserver::taskRan(AbstractTask *task)
{
    m_ran.enqueue({task, nullptr, nullptr});
    scheduleAfterRun();
}

void TaskObserver::continueLater(QObject *context, const std::function<void()> &step)
{
    if (!context || !step)
        return;
    ++m_pending;
    m_ran.enqueue({nullptr, context, step});
    scheduleAfterRun();
}

// One after-run per turn of the event loop's timers: the window's timers,
// input and paint get their turn between two after-runs (a users list and a
// groups list that end together would otherwise run as one long stall). A
// zero timer, not a queued call: queued calls all run before the timers'
// turn comes. The order stays that of the runs' ends.
void TaskObserver::scheduleAfterRun()
{
    if (!m_ran.isEmpty() && !m_afterRunTimer.isActive())
        m_afterRunTimer.start();
}

void TaskObserver::finishNext()
{
    if (m_ran.isEmpty())
        return;
    const Due due = m_ran.dequeue();
    // Before the after-run, which may open a dialog with its own event loop:
    // the other after-runs still come in that loop, as they did before.
    scheduleAfterRun();
    if (due.task) {
        finishTask(due.task);
    } else {
        if (due.context)
            due.step();
        --m_pending;
        if (m_pending == 0)
            emit idle();
    }
    // Due again from now on, so the timers that came due during this
    // after-run go first.
    if (!m_ran.isEmpty())
        m_afterRunTimer.start();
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
    if (m_pending > 0) {
        // Sleeps in an event loop until the last task ends (idle()) or the
        // time is up; each ending task wakes it through its queued call.
        QEventLoop loop;
        connect(this, &TaskObserver::idle, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        if (timeoutMs >= 0)
            limit.start(timeoutMs);
        while (m_pending > 0 && (timeoutMs < 0 || limit.isActive()))
            loop.exec();
        if (m_pending > 0)
            return false;
    }
    // Deferred deletions of removed nodes, so callers see the final tree.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

void TaskObserver::notifyReadDelivered(Element *element, const ElementData *data)
{
    emit readDelivered(element, data);
}
