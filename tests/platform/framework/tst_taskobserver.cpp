/*
 * Drives the task observer through real hand-overs and checks where a task's run and after-run
 * execute, how tasks are counted and numbered, and what a finished task does to the module, the
 * list and the page. Each case builds its own module and nodes, hands tasks to the one shared
 * observer and lets waitForIdle() turn the event loop until the after-runs are through. Small
 * subclasses stand in for the real parts: they record calls, fix a task's status or hold a run on
 * a semaphore. Runs and after-runs write to locals of the case by reference, so a case must be
 * idle again before it returns.
 */
#include "containerelement.h"
#include "createtask.h"
#include "deletetask.h"
#include "elementdata.h"
#include "module.h"
#include "ordinaryelement.h"
#include "readcontenttask.h"
#include "readpropertyheavytask.h"
#include "taskobserver.h"
#include "updatetask.h"
#include "vieweditelementwidget.h"

#include <QAbstractEventDispatcher>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Passed as the predicate of the pages and nodes below; the answer does not depend on the module,
// so no case has to set up module data for it.
bool always(const Module &)
{
    return true;
}

// One performOperation() call as it is compared with the expected rows. The data pointer is left
// out, so a row says nothing about the data sent. The comparison operator is what lets QCOMPARE
// match whole lists of requests, order included.
struct Request
{
    QString type;
    OperationType code;
    int flag;
    bool operator==(const Request &other) const
    {
        return type == other.type && code == other.code && flag == other.flag;
    }
};

// Records the requests the base after-runs send; starts no task.
class RecordingModule : public Module
{
public:
    RecordingModule()
        : Module(QStringLiteral("RecordingModule"), nullptr)
    {
    }
    // Notes the call before passing it to the base, so the list keeps the order in which requests
    // arrive, even if the base were to send another. The context is dereferenced here and must not
    // be null.
    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override
    {
        requests.append({context->elementType(), code, flag});
        Module::performOperation(context, code, data, flag);
    }
    QList<Request> requests;
};

// A page for elements of type "Item", the same string Item sets as its operation type. It keeps
// the names of the data it is given and counts the updates reported to it.
class Page : public ViewEditElementWidget
{
public:
    explicit Page(Module *module)
        : ViewEditElementWidget(module, always)
    {
        setElementType(QStringLiteral("Item"));
    }
    // Missing data is noted as "(none)" instead of being dereferenced, so a delivery without data
    // shows up as a wrong name in the comparison rather than as a crash.
    void afterSuccessfulRead(Element *element, ElementData *data) override
    {
        readNames.append(data ? data->name() : QStringLiteral("(none)"));
        ViewEditElementWidget::afterSuccessfulRead(element, data);
    }
    // Counts only and does not call the base. The changed mark that baseAfterRuns() finds cleared
    // after an update is therefore not cleared by the base version of this method.
    void afterSuccessfulUpdate() override { ++updates; }
    QStringList readNames;
    int updates = 0;
};

class Item : public OrdinaryElement
{
public:
    // With the default owner, setParent() leaves the item without a parent, so an item on the
    // stack is destroyed by its scope alone.
    explicit Item(Module *module, QObject *owner = nullptr)
        : OrdinaryElement(module, always)
    {
        setOperationType(QStringLiteral("Item"));
        setParent(owner);
    }
};

class List : public ContainerElement
{
public:
    explicit List(Module *module)
        : ContainerElement(module, always)
    {
        setOperationType(QStringLiteral("List"));
    }
};

// A task whose run and after-run are given as functions.
class ProbeTask : public AbstractTask
{
public:
    // Either function may be empty: several cases pass nullptr or {} for the part they do not look
    // at. The run function is called on a worker thread, the after-run function in the GUI thread,
    // so data they share needs a semaphore or must be read only after the wait.
    ProbeTask(Element *element, std::function<void()> run, std::function<void()> afterRun)
        : AbstractTask(element, nullptr)
        , m_run(std::move(run))
        , m_afterRun(std::move(afterRun))
    {
    }
    void run() override
    {
        // Calling an empty std::function throws std::bad_function_call, hence the test here and in
        // afterRun().
        if (m_run)
            m_run();
        setStatus(TaskStatus::Done);
        AbstractTask::run();
    }
    void afterRun() override
    {
        if (m_afterRun)
            m_afterRun();
    }

private:
    std::function<void()> m_run;
    std::function<void()> m_afterRun;
};

// Gives a real task class a chosen outcome. The cases use 1 for failed, 2 for done and 3 for done
// with a warning; the remaining arguments go to the constructor of Base unchanged. Base's own
// after-run stays in force, which is what the cases look at.
template<typename Base> class StatusTask : public Base
{
public:
    template<typename... Args>
    StatusTask(int status, Args... args)
        : Base(args...)
        , m_status(status)
    {
    }
    void run() override
    {
        // The base class depends on the template parameter, so without "this->" the compiler would
        // not look for setStatus() in it.
        this->setStatus(m_status);
        Base::run();
    }

private:
    int m_status;
};

// A list read whose after-run does not call the base.
class ForgetfulReadTask : public StatusTask<ReadContentTask>
{
public:
    using StatusTask<ReadContentTask>::StatusTask;
    void afterRun() override { }
};

// The same observer serves the whole test program. Connections and unfinished tasks would carry
// over into the next case, so cases disconnect their lambdas and wait for idle before they end.
TaskObserver *observer()
{
    return TaskObserver::instance(nullptr);
}

} // namespace

// QList<Request> is a column type of baseAfterRuns_data() and travels in a QVariant, for which the
// element type has to be known to the meta-type system. The macro specializes a Qt template and so
// stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Request)

class tst_TaskObserver : public QObject
{
    Q_OBJECT
private slots:
    void runOnAWorkerAfterRunInTheGuiThread();
    void tasksStartedByAnAfterRunAreWaitedFor();
    void afterRunSkippedWhenTheElementIsGone();
    void tasksAreNumberedInHandOverOrder();
    void waitingSleepsUntilATaskEnds();
    void timersRunBetweenAfterRuns();
    void continueLaterIsWaitedFor();
    void baseAfterRuns_data();
    void baseAfterRuns();
    void readDeliversToThePage();
    void listCountsAsReadWithoutTheBase_data();
    void listCountsAsReadWithoutTheBase();
    void pageSendsNoSecondChangeWhileOneRuns();
};

void tst_TaskObserver::runOnAWorkerAfterRunInTheGuiThread()
{
    RecordingModule module;
    Item item(&module);
    QThread *runThread = nullptr;
    QThread *afterRunThread = nullptr;
    // The task is shown once, as handed over, before it runs.
    QList<const AbstractTask *> accepted;
    bool ranBeforeAccepted = false;
    // The lambda refers to locals of this case while the observer lives on, so the connection is
    // cut right after the hand-over. That is early enough because the signal is expected from
    // within performTask(), before it returns.
    const QMetaObject::Connection connection
        = connect(observer(), &TaskObserver::taskAccepted, this, [&](const AbstractTask *task) {
              accepted.append(task);
              ranBeforeAccepted = ranBeforeAccepted || task->hasRun() || runThread;
          });
    auto *task = new ProbeTask(
        &item, [&runThread]() { runThread = QThread::currentThread(); },
        [&afterRunThread]() { afterRunThread = QThread::currentThread(); });
    observer()->performTask(task);
    disconnect(connection);
    QCOMPARE(accepted, QList<const AbstractTask *>{task});
    QVERIFY(!ranBeforeAccepted);
    // The run may already have ended on its worker, but the after-run needs the event loop, which
    // has not turned since the hand-over. The task therefore still counts as one.
    QCOMPARE(observer()->pendingTasks(), 1);
    QVERIFY(observer()->waitForIdle(10000));
    QVERIFY(runThread);
    QVERIFY(runThread != QThread::currentThread());
    QCOMPARE(afterRunThread, QThread::currentThread());
    QCOMPARE(observer()->pendingTasks(), 0);
}

void tst_TaskObserver::tasksStartedByAnAfterRunAreWaitedFor()
{
    RecordingModule module;
    Item item(&module);
    QStringList steps;
    int pendingInAfterRun = -1;
    observer()->performTask(new ProbeTask(&item, nullptr, [&]() {
        steps << QStringLiteral("first");
        // The 100 ms keep the second task running well after the first is done. A wait that ended
        // with the first task would return with only "first" in the steps.
        observer()->performTask(new ProbeTask(
            &item, []() { QThread::msleep(100); }, [&steps]() { steps << QStringLiteral("second"); }));
        pendingInAfterRun = observer()->pendingTasks();
    }));
    // Made after the hand-over without missing anything, since no after-run happens before the
    // wait. One signal in the end means that idle was not announced between the two tasks.
    QSignalSpy idle(observer(), &TaskObserver::idle);
    QVERIFY(observer()->waitForIdle(10000));
    QCOMPARE(steps, (QStringList{"first", "second"}));
    // The first task still counts while the second is already counted.
    QCOMPARE(pendingInAfterRun, 2);
    QCOMPARE(idle.size(), 1);
}

void tst_TaskObserver::afterRunSkippedWhenTheElementIsGone()
{
    RecordingModule module;
    auto *item = new Item(&module);
    QSemaphore release;
    bool afterRan = false;
    QSignalSpy finished(observer(), &TaskObserver::taskFinished);
    // The semaphore holds the run back until the element is deleted, so the task is sure to be
    // under way or queued at that moment. The after-run must then be left out, yet the task still
    // has to be reported as finished and leave the count, or the wait would time out.
    observer()->performTask(new ProbeTask(
        item, [&release]() { release.acquire(); }, [&afterRan]() { afterRan = true; }));
    delete item;
    release.release();
    QVERIFY(observer()->waitForIdle(10000));
    QVERIFY(!afterRan);
    QCOMPARE(finished.size(), 1);
}

void tst_TaskObserver::tasksAreNumberedInHandOverOrder()
{
    RecordingModule module;
    Item item(&module);
    // The first task's run waits for the second's after-run, so they end in
    // the other order.
    QSemaphore secondDone;
    QSignalSpy started(observer(), &TaskObserver::taskStarted);
    QSignalSpy finished(observer(), &TaskObserver::taskFinished);
    // This needs two runs side by side: with a single worker the first run would block the second
    // for good and the wait would end after its ten seconds.
    auto *first = new ProbeTask(
        &item, [&secondDone]() { secondDone.acquire(); }, nullptr);
    first->setDescription(QStringLiteral("first"));
    auto *second = new ProbeTask(&item, nullptr, [&secondDone]() { secondDone.release(); });
    second->setDescription(QStringLiteral("second"));
    observer()->performTask(first);
    observer()->performTask(second);
    QVERIFY(observer()->waitForIdle(10000));
    QCOMPARE(started.size(), 2);
    QCOMPARE(finished.size(), 2);
    const auto description = [](const QSignalSpy &spy, int i) { return spy.at(i).at(0).value<TaskDescription>(); };
    QCOMPARE(description(finished, 0).description, QStringLiteral("second"));
    // If the hand-overs got serials 7 and 8, the finished signals carry 8 and then 7: the number
    // follows the hand-over, not the end.
    QCOMPARE(description(started, 1).serial, description(started, 0).serial + 1);
    QCOMPARE(description(finished, 0).serial, description(started, 1).serial);
    QCOMPARE(description(finished, 1).serial, description(started, 0).serial);
}

// A command waits for its tasks: the GUI thread sleeps until one ends
// instead of waking again and again to look.
void tst_TaskObserver::waitingSleepsUntilATaskEnds()
{
    RecordingModule module;
    Item item(&module);
    int wakeUps = 0;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // Connected without a context object, so only the explicit disconnect ends it; the lambda
    // would otherwise write to wakeUps after this case has returned.
    const QMetaObject::Connection counting
        = connect(dispatcher, &QAbstractEventDispatcher::awake, [&wakeUps]() { ++wakeUps; });
    observer()->performTask(new ProbeTask(
        &item, []() { QThread::msleep(300); }, nullptr));
    QVERIFY(observer()->waitForIdle(10000));
    disconnect(counting);
    // The task's end and a few events of the loop itself; a loop polling
    // every few microseconds wakes thousands of times in 300 ms.
    QVERIFY2(wakeUps < 30, qPrintable(QString::number(wakeUps)));

    // The time limit still ends the wait when a task takes longer.
    QSemaphore release;
    observer()->performTask(new ProbeTask(
        &item, [&release]() { release.acquire(); }, nullptr));
    // The run is blocked, so only the limit of 50 ms can end this wait. The task stays pending,
    // and it is released and waited for because it uses the local semaphore.
    QVERIFY(!observer()->waitForIdle(50));
    release.release();
    QVERIFY(observer()->waitForIdle(10000));
}

// Two tasks that end together do not make one long after-run: the event
// loop (its timers, the window's input and paint) gets a turn between them.
void tst_TaskObserver::timersRunBetweenAfterRuns()
{
    RecordingModule module;
    Item item(&module);
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    connect(&timer, &QTimer::timeout, [&ticks]() { ++ticks; });
    timer.start();
    QList<int> ticksAtAfterRun;
    QSemaphore ran;
    for (int i = 0; i < 3; ++i) {
        observer()->performTask(new ProbeTask(
            &item, [&ran]() { ran.release(); },
            [&ticksAtAfterRun, &ticks]() {
                // Notes how often the timer has fired so far. With a turn of the event loop
                // between after-runs the values grow, as in 1, 2, 3; three after-runs in one go
                // would note the same value three times.
                ticksAtAfterRun.append(ticks);
                QThread::msleep(5); // a timer is due by the next one
            }));
    }
    // All three runs end while the GUI thread is busy, so their after-runs
    // are due at once.
    QVERIFY(ran.tryAcquire(3, 10000));
    // Each run releases the semaphore shortly before its end. The pause, which does not turn the
    // event loop, gives all three time to finish, so that their after-runs are waiting together.
    QThread::msleep(20);
    QVERIFY(observer()->waitForIdle(10000));
    QCOMPARE(ticksAtAfterRun.size(), 3);
    QVERIFY2(ticksAtAfterRun.at(0) < ticksAtAfterRun.at(1) && ticksAtAfterRun.at(1) < ticksAtAfterRun.at(2),
             qPrintable(QStringLiteral("%1 %2 %3")
                            .arg(ticksAtAfterRun.at(0))
                            .arg(ticksAtAfterRun.at(1))
                            .arg(ticksAtAfterRun.at(2))));
}

// An after-run that hands on the rest of its work: the step runs later, in
// line with the after-runs, and waitForIdle() waits for it.
void tst_TaskObserver::continueLaterIsWaitedFor()
{
    RecordingModule module;
    Item item(&module);
    QStringList order;
    QObject context;
    observer()->performTask(new ProbeTask(&item, nullptr, [&]() {
        order << QStringLiteral("after-run");
        observer()->continueLater(&context, [&]() {
            order << QStringLiteral("first step");
            // Queued from within a step that was itself queued, so the wait must look again after
            // each step and not just count those known when the after-run ended.
            observer()->continueLater(&context, [&]() { order << QStringLiteral("second step"); });
        });
        auto *gone = new QObject;
        // The context object is deleted before the step's turn comes, which drops the step:
        // "dropped" must not appear in the order, and the wait must not hang on it.
        observer()->continueLater(gone, [&]() { order << QStringLiteral("dropped"); });
        delete gone;
        QCOMPARE(order, QStringList{"after-run"});
    }));
    QVERIFY(observer()->waitForIdle(10000));
    QCOMPARE(order, (QStringList{"after-run", "first step", "second step"}));
    QCOMPARE(observer()->pendingTasks(), 0);
}

// In patching rows no request follows a success. In paranoid rows an update asks again for the
// item and a create or delete for its list. For example, "delete, paranoid" with status 2 expects
// one request {"List", 8, 1}, no page update and the node gone. With status 1 nothing is requested
// and the node stays.
void tst_TaskObserver::baseAfterRuns_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<Request>>("requests");
    QTest::addColumn<int>("pageUpdates");
    QTest::addColumn<bool>("nodeStays");

    const QList<Request> none;
    QTest::newRow("update, patching") << "update" << false << 2 << none << 1 << true;
    QTest::newRow("update, paranoid") << "update" << true << 2 << QList<Request>{{"Item", 32, 0}} << 1 << true;
    QTest::newRow("update with a warning, paranoid")
        << "update" << true << 3 << QList<Request>{{"Item", 32, 0}} << 1 << true;
    QTest::newRow("update failed, paranoid") << "update" << true << 1 << none << 0 << true;
    QTest::newRow("create, patching") << "create" << false << 2 << none << 0 << true;
    QTest::newRow("create, paranoid") << "create" << true << 2 << QList<Request>{{"List", 8, 1}} << 0 << true;
    QTest::newRow("create failed, paranoid") << "create" << true << 1 << none << 0 << true;
    QTest::newRow("delete, patching") << "delete" << false << 2 << none << 0 << false;
    QTest::newRow("delete, paranoid") << "delete" << true << 2 << QList<Request>{{"List", 8, 1}} << 0 << false;
    QTest::newRow("delete failed, paranoid") << "delete" << true << 1 << none << 0 << true;
}

void tst_TaskObserver::baseAfterRuns()
{
    QFETCH(QString, task);
    QFETCH(bool, paranoid);
    QFETCH(int, status);
    QFETCH(QList<Request>, requests);
    QFETCH(int, pageUpdates);
    QFETCH(bool, nodeStays);

    RecordingModule module;
    module.setData(QStringLiteral("paranoid"), paranoid);
    auto *page = new Page(&module);
    module.insertElementWidget(page);
    List list(&module);
    // A QPointer turns null when the item is deleted, so the check at the end can ask whether the
    // after-run of a delete removed it without touching freed memory.
    QPointer<Item> item = new Item(&module);
    list.append(item.data());
    page->setCurrentElement(item);
    // Marks the page as changed first; otherwise the later check that an update clears the mark
    // would pass without proving anything.
    page->changeContent();
    QVERIFY(page->isChanged());

    const ElementData data(QStringLiteral("new"));
    if (task == QLatin1String("update"))
        observer()->performTask(new StatusTask<UpdateTask>(status, item.data(), &data));
    else if (task == QLatin1String("create"))
        observer()->performTask(new StatusTask<CreateTask>(status, &list, &data));
    else
        observer()->performTask(new StatusTask<DeleteTask>(status, item.data(), nullptr));
    QVERIFY(observer()->waitForIdle(10000));

    QCOMPARE(module.requests, requests);
    QCOMPARE(page->updates, pageUpdates);
    if (pageUpdates)
        QVERIFY(!page->isChanged());
    QCOMPARE(bool(item), nodeStays);
    QCOMPARE(list.childNodes().size(), nodeStays ? 1 : 0);
}

// Three reads are handed over in turn: one with read data, one with only its own data, and one
// that fails. The first two reach the page as "read" and "own"; the failed one delivers nothing,
// so there are two names and two signals.
void tst_TaskObserver::readDeliversToThePage()
{
    RecordingModule module;
    auto *page = new Page(&module);
    module.insertElementWidget(page);
    Item item(&module);
    page->blockEditWidget(true);

    QList<const ElementData *> delivered;
    // The pointers are collected for counting only and are not dereferenced, as the data may be
    // gone by the time they are compared.
    connect(observer(), &TaskObserver::readDelivered, this,
            [&delivered](Element *, const ElementData *data) { delivered.append(data); });

    // The read data goes to the page; without it, the task's own data.
    auto *read = new StatusTask<ReadPropertyHeavyTask>(2, &item, nullptr);
    read->setReadData(new ElementData(QStringLiteral("read")));
    observer()->performTask(read);
    QVERIFY(observer()->waitForIdle(10000));
    const ElementData own(QStringLiteral("own"));
    observer()->performTask(new StatusTask<ReadPropertyHeavyTask>(2, &item, &own));
    QVERIFY(observer()->waitForIdle(10000));
    observer()->performTask(new StatusTask<ReadPropertyHeavyTask>(1, &item, &own));
    QVERIFY(observer()->waitForIdle(10000));
    disconnect(observer(), &TaskObserver::readDelivered, this, nullptr);

    QCOMPARE(page->readNames, (QStringList{"read", "own"}));
    QCOMPARE(delivered.size(), 2);
    // An editable page is released from its edit block by the read.
    QVERIFY(!page->isEditBlocked());
}

void tst_TaskObserver::listCountsAsReadWithoutTheBase_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("canFetchMore");
    QTest::newRow("done") << 2 << false;
    QTest::newRow("done with a warning") << 3 << false;
    QTest::newRow("failed") << 1 << true;
}

// The after-run of ForgetfulReadTask is empty, so a list that no longer offers to fetch more was
// marked as read by something other than the after-run. A failed read must leave the list open for
// another try.
void tst_TaskObserver::listCountsAsReadWithoutTheBase()
{
    QFETCH(int, status);
    QFETCH(bool, canFetchMore);

    RecordingModule module;
    List list(&module);
    QVERIFY(list.canFetchMore());
    observer()->performTask(new ForgetfulReadTask(status, &list, nullptr));
    QVERIFY(observer()->waitForIdle(10000));
    QCOMPARE(list.canFetchMore(), canFetchMore);
}

// Starts, for an update, a task that runs until the test releases it.
class SlowUpdateModule : public Module
{
public:
    SlowUpdateModule()
        : Module(QStringLiteral("SlowUpdateModule"), nullptr)
    {
    }
    // The base goes first, then the task is started on the context's element. Without an element
    // there is nothing to run the task on, so none is started.
    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override
    {
        Module::performOperation(context, code, data, flag);
        if (code == Operation::Update && context->elementContext())
            observer()->performTask(new ProbeTask(context->elementContext(), [this]() { release.acquire(); }, {}));
    }
    // Every started update takes one permit. The module has to outlive the run, which waits on
    // this member from a worker thread.
    QSemaphore release;
};

void tst_TaskObserver::pageSendsNoSecondChangeWhileOneRuns()
{
    SlowUpdateModule module;
    Item item(&module);
    Page page(&module);
    page.setCurrentElement(&item);
    QSignalSpy running(&page, &ViewEditElementWidget::changeRunningChanged);
    QSignalSpy refused(&page, &ViewEditElementWidget::changeRefused);
    QSignalSpy started(observer(), &TaskObserver::taskStarted);

    page.applyContentChanges();
    QCOMPARE(started.count(), 1);
    QVERIFY(page.isChangeRunning());
    QCOMPARE(running.count(), 1);
    QCOMPARE(running.at(0).at(0).toBool(), true);

    // A second apply while the first change runs sends nothing and says why.
    page.applyContentChanges();
    QCOMPARE(started.count(), 1);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("The previous change of this page is still running."));

    module.release.release();
    QVERIFY(observer()->waitForIdle(10000));
    QVERIFY(!page.isChangeRunning());
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.at(1).at(0).toBool(), false);

    // Once it ended, the page sends again.
    module.release.release();
    // The permit was released before the task exists and is kept by the semaphore, so this second
    // change runs through without blocking.
    page.applyContentChanges();
    QCOMPARE(started.count(), 2);
    QVERIFY(observer()->waitForIdle(10000));
    QVERIFY(!page.isChangeRunning());
}

// The pages are widgets and need a full application object, which a GUI-less main would not
// create.
QTEST_MAIN(tst_TaskObserver)
#include "tst_taskobserver.moc"
