#pragma once

#include "framework_export.h"
#include "taskdescription.h"

#include <QObject>
#include <QQueue>
#include <QTimer>
#include <QThreadPool>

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
    QQueue<AbstractTask *> m_ran; // run() ended, after-run still to come
    QTimer m_afterRunTimer;
};
