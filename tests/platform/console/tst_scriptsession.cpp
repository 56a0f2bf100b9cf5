/*
 * Runs script commands against a console and checks the JSON they print, the tree they leave and
 * the widgets they must not touch. A Session bundles console, script session and two strings that
 * take the output and the errors. Tasks handed to the shared TaskObserver end up in the "tasks"
 * array that finish or run prints, so the tests parse the output string afterwards. The account
 * tests point SystemRoot at a temporary folder with files of their own before the console reads
 * anything.
 */
#include "abstracttask.h"
#include "console.h"
#include "lazytreeview.h"
#include "nodepath.h"
#include "scriptsession.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "treenode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTemporaryDir>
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
        // The function may block, and the status is set after it returns; until then the task
        // cannot pass for done.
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
    // The order of these members matters. They are built from top to bottom: each stream needs its
    // string, and the session needs the console and both streams. They are destroyed in reverse,
    // so the session goes first.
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
    void oneAccountIsReadAloneUnlessTheListIsShown_data();
    void oneAccountIsReadAloneUnlessTheListIsShown();
};

void tst_ScriptSession::tasksAreListedInHandOverOrder()
{
    Session f;
    ScriptSession &session = f.session;

    // The first task's run waits until the second has ended.
    QSemaphore laterDone;
    // The semaphore starts at zero, so "earlier" blocks in acquire until the end of "later" is
    // announced. This needs the two tasks to run side by side. The connection is made before
    // either is handed over, so that end cannot be missed.
    TaskObserver *observer = TaskObserver::instance(nullptr);
    connect(observer, &TaskObserver::taskFinished, this, [&laterDone](const TaskDescription &task) {
        if (task.description == QLatin1String("later"))
            laterDone.release();
    });
    observer->performTask(new ProbeTask(QStringLiteral("earlier"), [&laterDone]() { laterDone.acquire(); }));
    observer->performTask(new ProbeTask(QStringLiteral("later"), []() {}));
    // The document must hold both tasks with their outcome, so finish may not return before the
    // blocked one has ended.
    QCOMPARE(session.finish(QJsonObject()), int(ScriptSession::Success));

    const QJsonArray tasks
        = QJsonDocument::fromJson(f.output.toUtf8()).object().value(QStringLiteral("tasks")).toArray();
    // "later" ended first, yet "earlier" stands first: the list follows the order in which the
    // tasks were handed over, not the order of their ends.
    QCOMPARE(tasks.size(), 2);
    QCOMPARE(tasks.at(0).toObject().value(QStringLiteral("description")).toString(), QStringLiteral("earlier"));
    QCOMPARE(tasks.at(1).toObject().value(QStringLiteral("description")).toString(), QStringLiteral("later"));
    QCOMPARE(tasks.at(0).toObject().value(QStringLiteral("status")).toInt(), TaskStatus::Done);
}

void tst_ScriptSession::pagesArePolishedWhenShownOnly()
{
    // A page made before the session, as the plug-ins make theirs.
    QWidget page;
    // The page owns the place. The function that would set up the view is empty, as the test asks
    // no more than whether a view was made.
    auto *place = new LazyTreeView([](QTreeView *) {}, &page);
    Session f;
    ScriptSession &session = f.session;

    // A command's wait for its tasks turns the event loop.
    TaskObserver::instance(nullptr)->performTask(new ProbeTask(QStringLiteral("probe"), []() {}));
    QCOMPARE(session.finish(QJsonObject()), int(ScriptSession::Success));
    // Delivers what is still queued after finish, so that a polish put off to the event loop would
    // show in the checks below.
    QCoreApplication::processEvents();
    QVERIFY(!page.testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!place->madeView());

    // Showing polishes the page and makes the view at once. No event loop turns between here and
    // the checks.
    page.show();
    QVERIFY(page.testAttribute(Qt::WA_WState_Polished));
    QVERIFY(place->madeView());
    QVERIFY(place->madeView()->isVisible());
}

void tst_ScriptSession::oneAccountIsReadAloneUnlessTheListIsShown_data()
{
    // The first word is the command, the rest its arguments. An empty path column means that the
    // summary's path is not looked at.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("accounts"); // the list's nodes afterwards
    QTest::addColumn<QString>("path");         // the summary's path of the user, when read

    const QString users = QStringLiteral("LocalComputer/LocalUsers");
    const QStringList all{"alice", "bob", "carol"};
    // Only bob's node may be in the list afterwards; alice or carol beside it would betray a whole
    // read.
    QTest::newRow("an account") << QStringList{"read", users + "/bob"} << users << QStringList{"bob"} << QString();
    // The summary keys the user by name, as it does in the whole list.
    QTest::newRow("below an account") << QStringList{"read", users + "/bob/LocalUserSummary"} << users
                                      << QStringList{"bob"} << QStringLiteral("LocalComputer/LocalUsers/bob");
    // No account matches, so the list stays without nodes, and the command reports an unknown path
    // in place of a document.
    QTest::newRow("an account not there")
        << QStringList{"read", users + "/nosuch"} << users << QStringList{} << QString();
    // The accounts' type picks the first account: which that is, only the
    // whole list tells.
    QTest::newRow("the accounts' type") << QStringList{"read", users + "/LocalUser"} << users << all << QString();
    QTest::newRow("the list") << QStringList{"tree", users} << users << all << QString();
    // remove shows the account's parent: the list, whole.
    QTest::newRow("remove") << QStringList{"remove", users + "/bob"} << users << QStringList{"alice", "carol"}
                            << QString();
    // The group list follows the same rule: showing one group leaves the others unread.
    QTest::newRow("a group") << QStringList{"tree", "LocalComputer/LocalGroups/staff"}
                             << QStringLiteral("LocalComputer/LocalGroups") << QStringList{"staff"} << QString();
}

// A command about one account reads the accounts file for that account
// alone, while its task reports what the whole read would (the skipped
// lines); where the command shows the list, the list is read whole.
void tst_ScriptSession::oneAccountIsReadAloneUnlessTheListIsShown()
{
    QFETCH(QStringList, command);
    QFETCH(QString, list);
    QFETCH(QStringList, accounts);
    QFETCH(QString, path);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("etc")));
    // Both files make two skipped lines. One is "broken", which has no fields; the other repeats a
    // name, the second "bob" and the second "staff". The repeated lines come last, so a read for
    // one account that stopped at its first match would count one line or none and fail the check
    // on the message.
    const QList<QPair<QString, QByteArray>> files{
        {QStringLiteral("/etc/passwd"), "alice:x:1000:1000::/home/alice:/bin/sh\nbroken\n"
                                        "bob:x:1001:1001::/home/bob:/bin/sh\ncarol:x:1002:1002::/home/carol:/bin/sh\n"
                                        "bob:x:2001:2001::/home/bob2:/bin/sh\n"},
        {QStringLiteral("/etc/group"), "users:x:100:alice,bob\nstaff:x:50:carol\nbroken\nstaff:x:51:\n"}};
    for (const auto &file : files) {
        QFile out(root.path() + file.first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file.second), qint64(file.second.size()));
    }
    // A static setting, so it has to be in place before the console is built and the command reads
    // the files.
    SystemRoot::setRoot(root.path());

    {
        Session f;
        f.console.buildTree();
        f.session.run(command.takeFirst(), command);
        const QJsonObject result = QJsonDocument::fromJson(f.output.toUtf8()).object();
        const QString read = list.endsWith(QLatin1String("Users")) ? QStringLiteral("Read local users")
                                                                   : QStringLiteral("Read local groups");
        // The loop skips tasks with another description. Without this flag, a document that lacks
        // the read task would pass with nothing checked.
        bool listed = false;
        for (const QJsonValue &task : result.value(QStringLiteral("tasks")).toArray()) {
            if (task.toObject().value(QStringLiteral("description")).toString() != read)
                continue;
            listed = true;
            // Skipped lines make the read end with a warning, and this holds for the read of one
            // account as for the whole one.
            QCOMPARE(task.toObject().value(QStringLiteral("status")).toInt(), int(TaskStatus::DoneWithWarning));
            QVERIFY2(task.toObject()
                         .value(QStringLiteral("message"))
                         .toString()
                         .startsWith(QLatin1String("Skipped 2 malformed line(s)")),
                     qPrintable(f.output));
        }
        // An unknown path prints no document; the list was read all the same.
        if (result.isEmpty())
            QVERIFY2(f.errors.contains(QStringLiteral("no node \"nosuch\" under")), qPrintable(f.errors));
        else
            QVERIFY2(listed, qPrintable(f.output));

        // Finds the list as the command left it. It must not fill the list itself, or rows that
        // expect a single account would see all of them.
        TreeNode *node = NodePath::reach(f.console.topNodes(), list);
        QVERIFY(node);
        QStringList titles;
        for (TreeNode *child : node->childNodes())
            titles << child->data(0, Qt::DisplayRole).toString();
        QCOMPARE(titles, accounts);
        if (!path.isEmpty()) {
            const QJsonObject properties = result.value(QStringLiteral("node"))
                                               .toObject()
                                               .value(QStringLiteral("data"))
                                               .toObject()
                                               .value(QStringLiteral("properties"))
                                               .toObject();
            // The node shown is the summary, but its path property names the user above it, by
            // name: "bob" and not the type "LocalUser", though bob was read alone.
            QCOMPARE(properties.value(QStringLiteral("path")).toString(), path);
        }
    }
    // Set back after the inner block has destroyed the session and the console, and before the
    // temporary folder is deleted at the end of the function.
    SystemRoot::setRoot(QString());
}

QTEST_MAIN(tst_ScriptSession)
#include "tst_scriptsession.moc"
