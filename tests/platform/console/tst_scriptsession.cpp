#include "abstracttask.h"
#include "console.h"
#include "lazytreeview.h"
#include "scriptsession.h"
#include "taskobserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTreeView>
#include <QtTest>

#include <functional>

namespace {

// A task without a target whose run is given as a function.
class ProbeTask : public AbstractTask
{
public:
    ProbeTask(const QString &description, std::function<void()> run)
        : AbstractTask(nullptr, nullptr)
        , m_run(std::move(run))
    {
        setDescription(description);
    }
    void run() override
    {
        m_run();
        setStatus(TaskStatus::Done);
        AbstractTask::run();
    }

private:
    std::function<void()> m_run;
};

// A session writing to strings.
struct Session
{
    Console console;
    QString output;
    QString errors;
    QTextStream out{&output};
    QTextStream err{&errors};
    ScriptSession session{console, out, err};
};

} // namespace

class tst_ScriptSession : public QObject
{
    Q_OBJECT
private slots:
    void tasksAreListedInHandOverOrder();
    void pagesArePolishedWhenShownOnly();
};

void tst_ScriptSession::tasksAreListedInHandOverOrder()
{
    Session f;
    ScriptSession &session = f.session;

    // The first task's run waits until the second has ended.
    QSemaphore laterDone;
    TaskObserver *observer = TaskObserver::instance(nullptr);
    connect(observer, &TaskObserver::taskFinished, this, [&laterDone](const TaskDescription &task) {
        if (task.description == QLatin1String("later"))
            laterDone.release();
    });
    observer->performTask(new ProbeTask(QStringLiteral("earlier"), [&laterDone]() { laterDone.acquire(); }));
    observer->performTask(new ProbeTask(QStringLiteral("later"), []() {}));
    QCOMPARE(session.finish(QJsonObject()), int(ScriptSession::Success));

    const QJsonArray tasks
        = QJsonDocument::fromJson(f.output.toUtf8()).object().value(QStringLiteral("tasks")).toArray();
    QCOMPARE(tasks.size(), 2);
    QCOMPARE(tasks.at(0).toObject().value(QStringLiteral("description")).toString(), QStringLiteral("earlier"));
    QCOMPARE(tasks.at(1).toObject().value(QStringLiteral("description")).toString(), QStringLiteral("later"));
    QCOMPARE(tasks.at(0).toObject().value(QStringLiteral("status")).toInt(), TaskStatus::Done);
}

void tst_ScriptSession::pagesArePolishedWhenShownOnly()
{
    // A page made before the session, as the plug-ins make theirs.
    QWidget page;
    auto *place = new LazyTreeView([](QTreeView *) {}, &page);
    Session f;
    ScriptSession &session = f.session;

    // A command's wait for its tasks turns the event loop.
    TaskObserver::instance(nullptr)->performTask(new ProbeTask(QStringLiteral("probe"), []() {}));
    QCOMPARE(session.finish(QJsonObject()), int(ScriptSession::Success));
    QCoreApplication::processEvents();
    QVERIFY(!page.testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!place->madeView());

    page.show();
    QVERIFY(page.testAttribute(Qt::WA_WState_Polished));
    QVERIFY(place->madeView());
    QVERIFY(place->madeView()->isVisible());
}

QTEST_MAIN(tst_ScriptSession)
#include "tst_scriptsession.moc"
