/*
 * Runs a whole console against a throwaway system root and checks its tree, its reads, the
 * plug-in's hooks and the main window. init() writes the account files, loads a copy of the test
 * plug-in and builds the tree; cleanup() takes this down again, so a test does not see the changes
 * of the one before. Operations finish later than the call that starts them, so the tests wait for
 * the task observer to be idle before they look at nodes, pages or files. Finished tasks gather in
 * m_finished, and modal boxes are answered by a DialogWatcher, without which they would block the
 * test.
 */
#include "console.h"
#include "consoleicons.h"
#include "dialogwatcher.h"
#include "element.h"
#include "elementdata.h"
#include "localaccountelementwidget.h"
#include "localaccountselement.h"
#include "localaccountsmodule.h"
#include "mainwindow.h"
#include "module.h"
#include "nodepath.h"
#include "plugin.h"
#include "pluginloader.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "useractionlogmodel.h"
#include "useractionlogwidget.h"

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The titles and counts in the tests follow from these lines, in file order. Tests that need other
// contents append lines to them or write a new file.
const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\n"
                          "alice:x:1000:1000:Alice Archer,,,:/home/alice:/bin/bash\n"
                          "bob:x:1001:1001:Bob Baker,,,:/home/bob:/bin/bash\n";
const QByteArray group = "root:x:0:\norvel-admin:x:900:alice\nalice:x:1000:\nbob:x:1001:\n";

// Replaces the whole file, so callers pass the full new contents. A short write counts as a
// failure, and the file is closed on return, before the console reads it.
bool writeFile(const QString &fileName, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// The nodes must be Elements, as the result of the cast is used directly.
QStringList titles(const QList<TreeNode *> &nodes)
{
    QStringList result;
    for (TreeNode *node : nodes)
        result << qobject_cast<Element *>(node)->title();
    return result;
}

Module *moduleNamed(const Console &console, const QString &name)
{
    for (Module *module : console.modules()) {
        if (module->name() == name)
            return module;
    }
    return nullptr;
}

// ReadAlongPath reads lists that are still unread on the way, so "LocalComputer/LocalUsers/alice"
// is found even in a test that did not open the lists first.
TreeNode *at(const Console &console, const QString &path)
{
    return NodePath::resolve(console.topNodes(), path, NodePath::ReadAlongPath);
}

} // namespace

class tst_Console : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around each test function and around each row of a
    // data-driven one, so the four rows of dialogWatcherAnswers get a new console each.
    void init();
    void cleanup();

    void hangsPluginElementsByParentName();
    void supplementsFollowTheAccountNodes();
    void paranoidReachesEveryModule();
    void malformedLinesEndTheReadWithAWarning();
    void accountReadFillsThePage();
    void dialogWatcherAnswers_data();
    void dialogWatcherAnswers();
    void windowFollowsTheCurrentElement();
    void iconsResolveWithoutADesktopTheme();

private:
    // Declared before m_console, so it is destroyed after it: the console's files lie in this
    // directory.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<Console> m_console;
    // Descriptions of the finished tasks in the order they ended. A test clears the list before a
    // step whose tasks it counts.
    QList<TaskDescription> m_finished;
};

void tst_Console::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/passwd")), passwd));
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/group")), group));
    // Set before the console exists, so that its reads go to the temporary files and not to the
    // machine's own /etc.
    Console::useSystemRoot(m_root->path());

    m_console = std::make_unique<Console>();
    QVERIFY(m_console->pluginLoader().plugins().isEmpty());
    // The copy stands alone in its directory, so exactly one plug-in can be found there. The
    // directory is removed when init() returns, which on Unix leaves a loaded library usable.
    QTemporaryDir plugins;
    QVERIFY(QFile::copy(QStringLiteral(TESK_TEST_PLUGIN), plugins.filePath(QStringLiteral("libtest.so"))));
    QVERIFY(m_console->loadPlugins(plugins.path()));
    QCOMPARE(m_console->pluginLoader().plugins().size(), 1);
    // Comes after the loading, since the tree takes in the nodes the plug-in supplies.
    m_console->buildTree();

    m_finished.clear();
    connect(TaskObserver::instance(nullptr), &TaskObserver::taskFinished, this,
            [this](const TaskDescription &task) { m_finished.append(task); });
}

void tst_Console::cleanup()
{
    // The test object outlives each console, so the connection has to be cut by hand; one left
    // over could record a task twice in the next test. Cutting it first also keeps out tasks that
    // end during the teardown.
    disconnect(TaskObserver::instance(nullptr), nullptr, this, nullptr);
    // The console goes while the directory with its files still exists.
    m_console.reset();
    m_root.reset();
    SystemRoot::setRoot(QString());
}

void tst_Console::hangsPluginElementsByParentName()
{
    QCOMPARE(m_console->topNodes().size(), 1);
    Element *computer = m_console->localComputer();
    QCOMPARE(computer->elementName(), QStringLiteral("LocalComputer"));
    // These are titles, while paths use element names: "Account policy" is LocalPolicyAccount. The
    // plug-in's nodes are missing here because they hang one level down, as the two paths below
    // show.
    QCOMPARE(titles(computer->childNodes()), (QStringList{"Security", "Account policy", "Users", "Groups"}));
    // Goes both ways: the path finds a node, and that node must give the same path back.
    QCOMPARE(NodePath::pathOf(at(*m_console, QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting"))),
             QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting"));
    QVERIFY(at(*m_console, QStringLiteral("LocalComputer/LocalSecurity/TestItems")));
    // The supplement module of the users only, then the console's own
    // summary, which comes last.
    QCOMPARE(m_console->userModule()->supplementModules().size(), 2);
    QCOMPARE(m_console->userModule()->supplementModules().first()->name(), QStringLiteral("TestUserModule"));
    QCOMPARE(m_console->userModule()->supplementModules().last()->name(), QStringLiteral("LocalUserSummaryModule"));
    QVERIFY(m_console->groupModule()->supplementModules().isEmpty());
}

void tst_Console::supplementsFollowTheAccountNodes()
{
    Module *supplement = moduleNamed(*m_console, QStringLiteral("TestUserModule"));
    QVERIFY(supplement);
    m_console->openOnLoad();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));

    Element *users = m_console->userModule()->listElement();
    // A list that has been read offers nothing more to fetch.
    QVERIFY(!users->canFetchMore());
    QCOMPARE(titles(users->childNodes()), (QStringList{"root", "alice", "bob"}));
    for (TreeNode *user : users->childNodes()) {
        // Code 1 for each user node: one node titled like the user, then
        // the console's own summary node.
        QCOMPARE(user->childNodes().size(), 2);
        QCOMPARE(qobject_cast<Element *>(user->childNodes().first())->title(), qobject_cast<Element *>(user)->title());
        QCOMPARE(qobject_cast<Element *>(user->childNodes().last())->operationType(),
                 QStringLiteral("LocalUserSummary"));
    }
    for (TreeNode *groupNode : m_console->groupModule()->listElement()->childNodes())
        QVERIFY(groupNode->childNodes().isEmpty());
    // One call for each of the three users. The four groups add nothing, and no node has been
    // dropped yet.
    QCOMPARE(supplement->property("attachCount").toInt(), 3);
    QCOMPARE(supplement->property("dropCount").toInt(), 0);

    // A re-read drops every supplement node (code 2) before the user nodes
    // go, and attaches fresh ones to the new nodes.
    QPointer<TreeNode> oldAlice = users->childNodes().at(1);
    QVERIFY(
        writeFile(m_root->filePath(QStringLiteral("etc/passwd")), passwd + "carol:x:1002:1002::/home/carol:/bin/sh\n"));
    users->performOperation(Operation::ReadChildren, nullptr, 0);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QVERIFY(!oldAlice);
    QCOMPARE(titles(users->childNodes()), (QStringList{"root", "alice", "bob", "carol"}));
    // The counters run on over both reads: the three old users are dropped, and the four new ones
    // bring the attached total from 3 to 7.
    QCOMPARE(supplement->property("dropCount").toInt(), 3);
    QCOMPARE(supplement->property("attachCount").toInt(), 7);
    for (TreeNode *user : users->childNodes())
        QCOMPARE(user->childNodes().size(), 2);

    // Shutting down goes the same way, while the plug-in still lives.
    QPointer<Module> guard(supplement);
    m_console->shutDown();
    // The module is deleted by now, so supplement must not be used any more; only the guard can
    // tell.
    QVERIFY(!guard);
}

void tst_Console::paranoidReachesEveryModule()
{
    const QList<Module *> modules = m_console->modules();
    // The count takes in the plug-in's modules too, so a module added on either side changes it.
    QCOMPARE(modules.size(), 6);
    // The second pass shows that the flag can be taken back, not only set.
    for (const bool paranoid : {true, false}) {
        m_console->setParanoid(paranoid);
        for (const Module *module : modules) {
            const QVariant value = module->getData(QStringLiteral("paranoid"));
            // The type is checked as well, because an invalid QVariant converts to false: a module
            // without this value would pass the second round.
            QVERIFY2(value.type() == QVariant::Bool && value.toBool() == paranoid, qPrintable(module->name()));
        }
    }
}

void tst_Console::malformedLinesEndTheReadWithAWarning()
{
    // Both added lines are broken: the first has three fields where a group line has four, and the
    // second has "abc" for its number. They are skipped and counted, and the four good groups
    // stay.
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/group")), group + "broken:x:\nusers:x:abc:alice\n"));
    m_console->openOnLoad();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    // One task for each of the two lists. The bad group lines must not touch the result of the
    // other read.
    QCOMPARE(m_finished.size(), 2);
    for (const TaskDescription &task : qAsConst(m_finished)) {
        if (task.description == QLatin1String("Read local groups")) {
            QCOMPARE(task.status, TaskStatus::DoneWithWarning);
            QVERIFY2(task.message.contains(QStringLiteral("Skipped 2 malformed")), qPrintable(task.message));
        } else {
            QCOMPARE(task.status, TaskStatus::Done);
        }
    }
    QCOMPARE(titles(m_console->groupModule()->listElement()->childNodes()),
             (QStringList{"root", "orvel-admin", "alice", "bob"}));

    // A file that cannot be read fails the read and leaves the list unread.
    QVERIFY(QFile::remove(m_root->filePath(QStringLiteral("etc/passwd"))));
    m_finished.clear();
    Element *users = m_console->userModule()->listElement();
    // The list was read above, so it is put back to unread first. The check at the end then shows
    // that a failed read does not mark it as read.
    users->setFetched(false);
    users->performOperation(Operation::ReadChildren, nullptr, 0);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(m_finished.size(), 1);
    QCOMPARE(m_finished.first().status, TaskStatus::Failed);
    QVERIFY2(m_finished.first().message.contains(m_root->filePath(QStringLiteral("etc/passwd"))),
             qPrintable(m_finished.first().message));
    QVERIFY(users->canFetchMore());
}

void tst_Console::accountReadFillsThePage()
{
    auto *alice = qobject_cast<Element *>(at(*m_console, QStringLiteral("LocalComputer/LocalUsers/alice")));
    QVERIFY(alice);
    // Removal is offered to an administrator only.
    QCOMPARE(alice->availableOperations(),
             alice->isEditable() ? Operation::ReadElement | Operation::Remove : Operation::ReadElement);
    auto *page = qobject_cast<LocalAccountElementWidget *>(alice->elementWidget(ViewEditRole));
    QVERIFY(page);
    // There is no main window in this test to give the page its element, so it is set by hand.
    page->setCurrentElement(alice);

    // The file changed since the list was read: the read shows the new data.
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/passwd")),
                      "alice:x:1000:1000:Alice Smith,,,:/home/alice:/bin/zsh\n"));
    QList<Element *> delivered;
    // The lambda holds a reference to the local list, so the connection must be cut before the
    // function ends.
    const QMetaObject::Connection spy = connect(TaskObserver::instance(nullptr), &TaskObserver::readDelivered, this,
                                                [&delivered](Element *element) { delivered.append(element); });
    alice->performOperation(Operation::ReadElement, nullptr, 0);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    disconnect(spy);
    // The read is delivered once, and for this element only.
    QCOMPARE(delivered, QList<Element *>{alice});
    QCOMPARE(page->fieldText(QStringLiteral("shell")), QStringLiteral("/bin/zsh"));
    QCOMPARE(alice->elementData()->property(QStringLiteral("gecos")).toString(), QStringLiteral("Alice Smith,,,"));

    // An account that left the file fails the read and keeps the old data.
    auto *bob = qobject_cast<Element *>(at(*m_console, QStringLiteral("LocalComputer/LocalUsers/bob")));
    m_finished.clear();
    bob->performOperation(Operation::ReadElement, nullptr, 0);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(m_finished.size(), 1);
    QCOMPARE(m_finished.first().status, TaskStatus::Failed);
    QCOMPARE(bob->elementData()->property(QStringLiteral("uid")).toLongLong(), 1001);
}

void tst_Console::dialogWatcherAnswers_data()
{
    // kind picks the dialog in the test's switch, expected is the value that dialog returns, and
    // answer is the text in the watcher's record.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("answer");

    QTest::newRow("question: No") << 0 << int(QMessageBox::No) << QStringLiteral("No");
    QTest::newRow("warning: its only button") << 1 << int(QMessageBox::Ok) << QStringLiteral("OK");
    QTest::newRow("save, discard, cancel: Cancel") << 2 << int(QMessageBox::Cancel) << QStringLiteral("Cancel");
    QTest::newRow("plain dialog: rejected") << 3 << int(QDialog::Rejected) << QStringLiteral("reject");
}

void tst_Console::dialogWatcherAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, expected);
    QFETCH(QString, answer);

    // Has to exist before the dialog opens, since the calls below return only once the dialog is
    // closed.
    DialogWatcher watcher;
    // No row expects -1, so a result that was never set cannot pass.
    int result = -1;
    switch (kind) {
    case 0:
        // With no buttons named, Qt offers Yes and No.
        result = QMessageBox::question(nullptr, QStringLiteral("Remove"), QStringLiteral("Really?"));
        break;
    case 1:
        result = QMessageBox::warning(nullptr, QStringLiteral("Warning"), QStringLiteral("Careful."));
        break;
    case 2:
        result = QMessageBox::question(nullptr, QStringLiteral("Save"), QStringLiteral("Save it?"),
                                       QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        break;
    default: {
        QDialog dialog;
        dialog.setWindowTitle(QStringLiteral("Plain"));
        result = dialog.exec();
    }
    }
    QCOMPARE(result, expected);
    QCOMPARE(watcher.dialogs().size(), 1);
    const QJsonObject record = watcher.dialogs().first().toObject();
    QCOMPARE(record.value(QStringLiteral("answer")).toString(), answer);
    QVERIFY(!record.value(QStringLiteral("title")).toString().isEmpty());
}

void tst_Console::windowFollowsTheCurrentElement()
{
    // One watcher serves the whole test, so its count runs on: 1 after the setting's warning, 2
    // after the question about the removal.
    DialogWatcher watcher;
    MainWindow window(*m_console);
    window.show();
    m_console->openOnLoad();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));

    auto *alice = qobject_cast<Element *>(at(*m_console, QStringLiteral("LocalComputer/LocalUsers/alice")));
    window.setCurrentNode(alice);
    QCOMPARE(window.currentElement(), alice);
    // The window shows the element's own page object, not a second page made for it.
    QCOMPARE(window.currentPage(), alice->elementWidget(ViewEditRole));
    QCOMPARE(window.currentPage()->currentElement(), alice);
    // The fields are compared only after the read that the selection starts has ended.
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(qobject_cast<LocalAccountElementWidget *>(window.currentPage())->fieldText(QStringLiteral("uid")),
             QStringLiteral("1000"));
    // Apply stays off while nothing is edited. Remove is compared with isEditable(), so the check
    // holds with and without administrator rights.
    QVERIFY(window.action(MainWindow::RefreshAction)->isEnabled());
    QVERIFY(!window.action(MainWindow::ApplyAction)->isEnabled());
    QCOMPARE(window.action(MainWindow::RemoveAction)->isEnabled(), alice->isEditable());
    QVERIFY(!window.action(MainWindow::CreateAction)->isEnabled());

    // The test setting's page warns in a modal box when the value is empty;
    // selecting it reads it.
    auto *setting
        = qobject_cast<Element *>(at(*m_console, QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting")));
    window.setCurrentNode(setting);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    // Nothing has written the setting's file yet, so the value reads as empty and the page warns
    // once.
    QCOMPARE(watcher.dialogs().size(), 1);

    // QSKIP leaves the function here and reports the test as skipped, although the checks above
    // have run.
    if (::geteuid() != 0)
        QSKIP("the editing steps need an administrator");
    auto *edit = window.currentPage()->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Typed as key events, so the page takes the change for a user's edit and Apply becomes
    // available.
    QTest::keyClicks(edit, QStringLiteral("on"));
    QVERIFY(window.action(MainWindow::ApplyAction)->isEnabled());
    window.action(MainWindow::ApplyAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QFile stored(m_root->filePath(QStringLiteral("etc/tesk-test/setting")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // Read from the disk and not from the page; the line end is the one the update task adds.
    QCOMPARE(stored.readAll(), QByteArray("on\n"));
    QVERIFY(!window.action(MainWindow::ApplyAction)->isEnabled());
    // The user-action log table has the update's record once the task ended.
    const QAbstractItemModel *userActions = window.userActionLog()->view()->model();
    QCOMPARE(userActions->rowCount(), 1);
    QCOMPARE(userActions->index(0, UserActionLogModel::ObjectColumn).data().toString(), QStringLiteral("TestSetting"));
    QCOMPARE(userActions->index(0, UserActionLogModel::SettingColumn).data().toString(), QStringLiteral("on"));
    // A page that refuses its change: nothing is sent, the status bar says why.
    edit->selectAll();
    // The selected "on" is replaced by the typing; without the selection the field would hold more
    // than "veto".
    QTest::keyClicks(edit, QStringLiteral("veto"));
    window.action(MainWindow::ApplyAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Not applied: The test setting refuses \"veto\"."));
    // Still one record: an update that had been sent would have logged a second one.
    QCOMPARE(userActions->rowCount(), 1);
    // Drops the refused text, so no open change is left when the next node is selected.
    window.action(MainWindow::ResetAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QVERIFY(!qobject_cast<ViewEditElementWidget *>(window.currentPage())->isChanged());

    // Create from the list's item page; the plug-in makes the new node
    // current, and removing it asks first (the watcher says No).
    Element *items = qobject_cast<Element *>(at(*m_console, QStringLiteral("LocalComputer/LocalSecurity/TestItems")));
    window.setCurrentNode(items);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(window.currentElement(), items);
    QVERIFY(window.action(MainWindow::CreateAction)->isEnabled());
    QVERIFY(window.action(MainWindow::CommitAction)->isEnabled());
    window.action(MainWindow::CreateAction)->trigger();
    QVERIFY(window.isCreating());
    QCOMPARE(window.currentPage()->role(), CreateRole);
    // The item does not exist yet, so the create page works on the list it will go into.
    QCOMPARE(window.currentPage()->currentElement(), items);
    QTest::keyClicks(window.currentPage()->findChild<QLineEdit *>(), QStringLiteral("first"));
    window.action(MainWindow::ApplyAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(titles(items->childNodes()), QStringList{"first"});
    // The create task appended the node after its run and asked for it to become current, which
    // also ended the creating state.
    QCOMPARE(window.currentElement(), items->childNodes().first());
    QVERIFY(!window.isCreating());
    QVERIFY(window.action(MainWindow::RemoveAction)->isEnabled());
    window.action(MainWindow::RemoveAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    // The setting's warning and this question make two. As the answer was No, the item stays.
    QCOMPARE(watcher.dialogs().size(), 2);
    QCOMPARE(items->childNodes().size(), 1);
}

void tst_Console::iconsResolveWithoutADesktopTheme()
{
    ConsoleIcons::install();
    QCOMPARE(QIcon::themeName(), QStringLiteral("tesk"));
    for (const char *name : {"tesk-user", "tesk-groups", "tesk-categories", "tesk-mac-user", "security-mac",
                             "tesk-rules-device", "preferences-desktop-personal", "tesk-apply"}) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        // An icon can be non-null and still have no picture, so a 16-pixel pixmap is asked for as
        // well.
        QVERIFY2(!icon.isNull() && !icon.pixmap(16).isNull(), name);
    }
    // The counter-check: if an unknown name gave an icon too, the loop above would prove nothing.
    QVERIFY(QIcon::fromTheme(QStringLiteral("tesk-no-such-icon")).isNull());
}

// The windows and message boxes need a full QApplication, which this macro sets up.
QTEST_MAIN(tst_Console)
#include "tst_console.moc"
