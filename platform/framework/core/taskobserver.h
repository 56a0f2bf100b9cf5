#pragma once

#include "framework_export.h"
#include "taskdescription.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>

class AbstractTask;
class Element;
class ElementData;

// Runs the console's tasks: run() on a worker thread, then afterRun() in the
// thread of the observer (the GUI thread), then the task is deleted.
class TESK_FRAMEWORK_EXPORT TaskObserver : public QObject
{
    Q_OBJECT
public:
    // The process-wide observer, created on first use in the calling thread;
    // parent is only used when it is created.
    static TaskObserver *instance(QObject *parent = nullptr);
    ~TaskObserver() override;

    // Takes ownership of task and starts it.
    void performTask(AbstractTask *task);

    // Tasks handed over whose after-run has not finished yet.
    int pendingTasks() const { return m_pending; }
    // Processes events until no task is pending, or timeoutMs passed (-1:
    // no limit), sleeping while nothing happens. True when idle.
    bool waitForIdle(int timeoutMs = -1);

    // Runs step in the GUI thread at a later turn of the event loop, in line
    // with the after-runs, and counts it as pending until then: an after-run
    // with much to do hands on the rest, so the window answers meanwhile and
    // waitForIdle() still waits for all of it. Dropped when context is gone.
    void continueLater(QObject *context, const std::function<void()> &step);

    // Used by the read bases: the data a read handed to a page.
    void notifyReadDelivered(Element *element, const ElementData *data);

signals:
    // The task just handed over, before it starts. Connect directly and only
    // look: once the slot returns the task runs and may be deleted.
    void taskAccepted(const AbstractTask *task);
    void taskStarted(const TaskDescription &description);
    void taskFinished(const TaskDescription &description);
    void readDelivered(Element *element, const ElementData *data);
    void idle();

private:
    explicit TaskObserver(QObject *parent);
    void taskRan(AbstractTask *task);
    void scheduleAfterRun();
    void finishNext();
    void finishTask(AbstractTask *task);

    QThreadPool m_pool;
    int m_pending = 0;
    quint64 m_lastSerial = 0;
    // A task whose run() ended, or a step continueLater() was given.
    struct Due
    {
        AbstractTask *task;
        QPointer<QObject> context;
        std::function<void()> step;
    };
    QQueue<Due> m_ran; // in the order they came due
    QTimer m_afterRunTimer;
};
