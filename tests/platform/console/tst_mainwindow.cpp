// The console window as its user meets it: pending changes are never left
// without a question, questions that cannot be undone default to No, a
// read-only page says why, the caption follows a rename, the window keeps its
// layout from one start to the next, and the tree filter finds nodes.

#include "abstracttask.h"
#include "console.h"
#include "element.h"
#include "elementdata.h"
#include "mainwindow.h"
#include "module.h"
#include "nodepath.h"
#include "ordinaryelement.h"
#include "pluginloader.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "treefiltermodel.h"
#include "treenodemodel.h"
#include "useractionlogwidget.h"
#include "vieweditelementwidget.h"

#include <QAction>
#include <QDockWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include <pwd.h>
#include <unistd.h>

namespace {

// Drives the console window over a Console whose system root is a temporary directory. init()
// writes account, group and setting files there, loads one plugin and builds the node tree; a case
// then looks nodes up by path, acts on a window, and checks the widgets as well as the files on
// disk. Reading and writing run as tasks, so results are looked at only after TaskObserver has
// gone idle. Questions block the call that raises them, so a BoxAnswer must exist before the
// action that asks.
bool writeFile(const QString &fileName, const QByteArray &contents)
{
    // Opening a QFile for writing creates the file but not its parents, and etc/tesk-test does not
    // exist in a fresh root.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// An unreadable file comes back as "<missing>" and not as empty bytes, so a failed comparison
// shows whether the file was absent or merely empty.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers every message box with button, counts them, and records what the
// last one offered.
class BoxAnswer : public QObject
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton button)
        : m_button(button)
    {
        m_timer.setInterval(10);
        // A message box blocks its caller in a nested event loop. The timer keeps firing inside
        // that loop, so the click arrives while the call under test is still waiting for its
        // answer.
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The cast gives null both when nothing modal is open and when the modal widget is
            // some other dialog; such a tick counts nothing, so asked stays 0 if no question
            // comes.
            if (!box)
                return;
            // Everything is recorded before the click, because the click ends the box.
            ++asked;
            text = box->text();
            buttons = box->standardButtons();
            defaultButton = box->standardButton(box->defaultButton());
            escapeButton = box->standardButton(box->escapeButton());
            // button() returns null for a button the box does not have, so m_button must be one
            // that the expected question offers.
            box->button(m_button)->click();
        });
        m_timer.start();
    }

    // Ends the polling but keeps what was recorded. Needed before a second BoxAnswer is made, or
    // two timers would compete for the same box.
    void stop() { m_timer.stop(); }

    int asked = 0;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;

private:
    QMessageBox::StandardButton m_button;
    QTimer m_timer;
};

// A task without a target that waits until it is released.
class WaitingTask : public AbstractTask
{
public:
    explicit WaitingTask(QSemaphore *release)
        : AbstractTask(nullptr, nullptr)
        , m_release(release)
    {
        setDescription(QStringLiteral("Wait"));
    }
    // Blocks until the semaphore gets a permit. The case gives it from its own thread after
    // performTask() has returned, so this has to run on another thread. The semaphore is borrowed
    // and must outlive the run.
    void run() override
    {
        m_release->acquire();
        setStatus(TaskStatus::Done);
        AbstractTask::run();
    }

private:
    QSemaphore *m_release;
};

// An item whose second column holds a short name of its own, as a MAC
// category's does.
class NamedItem : public OrdinaryElement
{
public:
    NamedItem(Module *module, const QString &title, const QString &name)
        : OrdinaryElement(module, Module::isAdministrator)
        , m_name(name)
    {
        setTitle(title);
    }
    QVariant data(int column, int role) const override
    {
        // Just the display text of column 1 is replaced; other columns and roles, the title among
        // them, come from the base class. An empty name is returned as an empty string, not as a
        // missing value.
        if (column == 1 && role == Qt::DisplayRole)
            return m_name;
        return OrdinaryElement::data(column, role);
    }
    // Title "2" and name "Engineering" give "Item 2 (Engineering)". Both are passed to one arg()
    // call, so a "%2" inside a title is not taken for a placeholder.
    QString caption() const override { return QStringLiteral("Item %1 (%2)").arg(title(), m_name); }

private:
    QString m_name;
};

} // namespace

// QtTest calls init() and cleanup() around each test function and around each row of a _data
// function, so a row never sees files or settings changed by the one before it.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pendingChangesAskFirst_data();
    void pendingChangesAskFirst();
    void removalQuestionDefaultsToNo();
    void lockLineSaysWhy();
    void captionFollowsARename();
    void layoutIsKeptBetweenStarts();
    void firstStartGivesThePageTheRoom();
    void aTallPageScrollsInsteadOfGrowingTheWindow();
    void filterShowsMatchesWithTheirParents();
    void removeUnderTheFilter_data();
    void removeUnderTheFilter();
    void itemsShowNumberAndName();
    void longTasksShowABusyIndicator();
    void tabGoesFromTheTreeToThePageToTheDocks();
    void resetLeavesUndoToTheTextFields();
    void titleAndStatusBarNameTheSystem();
    void helpOpensTheHandbook();
    void launcherRunsTheConsoleThroughPkexec();

private:
    // Gives null if the path leads to a node that is not an Element. The lookup starts from the
    // current console's top nodes, so a result must not be carried over into another case.
    Element *at(const QString &path) const
    {
        return qobject_cast<Element *>(NodePath::resolve(m_console->topNodes(), path, NodePath::ReadAlongPath));
    }
    QString settingFile() const { return m_root->filePath(QStringLiteral("etc/tesk-test/setting")); }
    // Shows the test setting in window and types text into its page.
    void editSetting(MainWindow &window, const QString &text);

    // One directory for the whole run, unlike m_root: the settings path is set once in
    // initTestCase() and has to stay valid, while init() empties the settings themselves.
    QTemporaryDir m_settings;
    std::unique_ptr<QTemporaryDir> m_root;
    // Declared after m_root so that it is destroyed before the directory it works on, the same
    // order as in cleanup().
    std::unique_ptr<Console> m_console;
};

void tst_MainWindow::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Redirects the user's settings before the first QSettings object is made, since setPath()
    // does not affect existing ones. The tester's own settings are then neither read nor changed.
    // The two names below are what a default-constructed QSettings finds its file by.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QCoreApplication::setOrganizationName(QStringLiteral("tesk-test"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_mainwindow"));
}

void tst_MainWindow::init()
{
    // Windows keep their layout in these settings. Without the clearing, the sizes from
    // layoutIsKeptBetweenStarts() would reach firstStartGivesThePageTheRoom(), which needs a start
    // with nothing kept.
    QSettings().clear();
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The running user is an administrator of the copy, so the pages can be
    // edited whoever runs the test.
    const passwd *self = ::getpwuid(::getuid());
    QVERIFY(self);
    // Copied at once, because getpwuid() returns storage that a later account lookup may
    // overwrite.
    const QByteArray name = self->pw_name;
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    QByteArray passwdLines = "root:x:0:0:root:/root:/bin/bash\n";
    // When the test runs as root, the line above already describes the user, and a second one
    // would list uid 0 twice.
    if (::getuid() != 0)
        passwdLines += name + ":x:" + uid + ":" + gid + "::/home/" + name + ":/bin/sh\n";
    // The filter case types "AL" and expects exactly alice and then albert, so the order here
    // matters, and a further account with "al" in its name would change that result. bob is the
    // one that must disappear.
    passwdLines += "alice:x:1000:1000:Alice Archer:/home/alice:/bin/bash\n"
                   "albert:x:1002:1002:Albert Ames:/home/albert:/bin/bash\n"
                   "bob:x:1001:1001:Bob Baker:/home/bob:/bin/bash\n";
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/passwd")), passwdLines));
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/group")),
                      "root:x:0:\norvel-admin:x:900:" + name + "\nalice:x:1000:\nbob:x:1001:\nalbert:x:1002:\n"));
    QVERIFY(writeFile(settingFile(), "off\n"));
    // Set before the Console is made, so that the console reads the files written above and not
    // those of the running system.
    Console::useSystemRoot(m_root->path());

    m_console = std::make_unique<Console>();
    // Holds just the one library, so no other plugin is loaded. The directory goes away when
    // init() returns; a library that is already loaded stays mapped on Linux after its file is
    // removed.
    QTemporaryDir plugins;
    QVERIFY(QFile::copy(QStringLiteral(TESK_TEST_PLUGIN), plugins.filePath(QStringLiteral("libtest.so"))));
    QVERIFY(m_console->loadPlugins(plugins.path()));
    m_console->buildTree();
    m_console->openOnLoad();
    // A case must start with no task running: longTasksShowABusyIndicator(), for one, expects the
    // indicator hidden at first and shown by its own task.
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
}

void tst_MainWindow::cleanup()
{
    // Tasks may still be using nodes and files, so they finish before the console goes, and the
    // console goes before its directory. The system root is a shared static setting and is put
    // back last.
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    m_console.reset();
    m_root.reset();
    SystemRoot::setRoot(QString());
}

// Leaves the page with an unsaved change. The "off" it expects is what init() stored, so the read
// must have finished first. A failed check returns from this helper only: QtTest records the
// failure, but the calling case goes on.
void tst_MainWindow::editSetting(MainWindow &window, const QString &text)
{
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    auto *edit = window.currentPage()->findChild<QLineEdit *>();
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("off"));
    // Selecting first makes the typed text replace the old one; without it "on" would be added to
    // "off".
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QVERIFY(qobject_cast<ViewEditElementWidget *>(window.currentPage())->isChanged());
}

// Five ways to leave times three answers make 15 rows. Only Cancel keeps the window on the page,
// and only Apply changes the file. The case picks its steps from the words in the leave string
// (begins with "filter", contains "clear", ends with "select"), so a new way must fit that
// wording.
void tst_MainWindow::pendingChangesAskFirst_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<QByteArray>("stored");

    // Filtering asks nothing, whether the filter hides the page's node or
    // not; the node then chosen, with the filter or after it, asks once.
    const QStringList leaves{"select", "refresh", "close", "filter, select", "filter, clear, select"};
    for (const QString &leave : leaves) {
        QTest::addRow("%s, apply", qPrintable(leave))
            << leave << int(QMessageBox::Apply) << false << QByteArray("on\n");
        QTest::addRow("%s, discard", qPrintable(leave))
            << leave << int(QMessageBox::Discard) << false << QByteArray("off\n");
        QTest::addRow("%s, cancel", qPrintable(leave))
            << leave << int(QMessageBox::Cancel) << true << QByteArray("off\n");
    }
}

void tst_MainWindow::pendingChangesAskFirst()
{
    QFETCH(QString, leave);
    QFETCH(int, answer);
    QFETCH(bool, stays);
    QFETCH(QByteArray, stored);

    MainWindow window(*m_console);
    window.show();
    editSetting(window, QStringLiteral("on"));
    Element *setting = window.currentElement();
    Element *items = at(QStringLiteral("LocalComputer/LocalSecurity/TestItems"));

    // Made after the edit, so that asked counts only questions raised by leaving the page.
    BoxAnswer box(static_cast<QMessageBox::StandardButton>(answer));
    bool closed = false;
    if (leave.startsWith(QLatin1String("filter"))) {
        auto *view = qobject_cast<TreeFilterModel *>(window.treeView()->model());
        // "Test setting" contains "s" and "set" but not "items", so the first two filters keep the
        // page's node in view and the last hides it. In all three the page and its unsaved text
        // must stay where they are.
        for (const QString &text : {QStringLiteral("s"), QStringLiteral("set"), QStringLiteral("items")}) {
            window.filterEdit()->clear();
            QTest::keyClicks(window.filterEdit(), text);
            // The typed text reaches the model later than the line edit, hence the retrying
            // comparison here and the plain one for the line edit below.
            QTRY_COMPARE(view->filterText(), text);
            QCOMPARE(window.filterEdit()->text(), text);
            QCOMPARE(window.currentElement(), setting);
        }
        QVERIFY(!view->indexOf(setting).isValid());
        QCOMPARE(box.asked, 0);
        if (leave.contains(QLatin1String("clear"))) {
            window.filterEdit()->clear();
            QTRY_VERIFY(view->indexOf(setting).isValid());
            // Once the node is shown again, the tree has to point at it, since its page was open
            // all the time.
            QCOMPARE(window.treeView()->currentIndex(), view->indexOf(setting));
        }
        // Goes through the view, as a click in the tree would. setCurrentNode() is another route:
        // it clears the filter when the node is hidden.
        window.treeView()->setCurrentIndex(view->indexOf(items));
    } else if (leave == QLatin1String("select")) {
        window.setCurrentNode(items);
    } else if (leave == QLatin1String("refresh")) {
        window.action(MainWindow::RefreshAction)->trigger();
    } else {
        closed = window.close();
    }
    // Apply saves through a task, so the file is compared only once that task is done.
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));

    QCOMPARE(box.asked, 1);
    QCOMPARE(box.buttons, QMessageBox::Apply | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box.defaultButton, QMessageBox::Apply);
    QCOMPARE(box.escapeButton, QMessageBox::Cancel);
    QVERIFY2(box.text.contains(QLatin1String("Test setting")), qPrintable(box.text));
    QCOMPARE(readFile(settingFile()), stored);
    if (leave == QLatin1String("close"))
        QCOMPARE(closed, !stays);
    if (stays) {
        QCOMPARE(window.currentElement(), setting);
        QVERIFY(qobject_cast<ViewEditElementWidget *>(window.currentPage())->isChanged());
        QCOMPARE(window.currentPage()->findChild<QLineEdit *>()->text(), QStringLiteral("on"));
    } else if (leave.endsWith(QLatin1String("select"))) {
        // Refresh and close choose no other node; only the three ways ending in "select" arrive at
        // the list.
        QCOMPARE(window.currentElement(), items);
    }
    // Nothing pending any more: leaving again asks nothing.
    if (!stays) {
        // The first answerer has to stop, or it could click a box before the second one counts it.
        // The short wait also catches a question raised later from the event loop.
        box.stop();
        BoxAnswer none(QMessageBox::Cancel);
        window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalUsers")));
        QTest::qWait(50);
        QCOMPARE(none.asked, 0);
    }
}

void tst_MainWindow::removalQuestionDefaultsToNo()
{
    // Written after init() built the tree but before the list is selected: selecting it is what
    // reads the file, which gives the one child expected below.
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/tesk-test/items")), "first\n"));
    MainWindow window(*m_console);
    window.show();
    Element *items = at(QStringLiteral("LocalComputer/LocalSecurity/TestItems"));
    window.setCurrentNode(items);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(items->childNodes().size(), 1);
    window.setCurrentNode(items->childNodes().first());
    QVERIFY(window.action(MainWindow::RemoveAction)->isEnabled());

    BoxAnswer box(QMessageBox::No);
    window.action(MainWindow::RemoveAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(box.asked, 1);
    QCOMPARE(box.defaultButton, QMessageBox::No);
    QCOMPARE(items->childNodes().size(), 1);
}

void tst_MainWindow::lockLineSaysWhy()
{
    MainWindow window(*m_console);
    window.show();
    Element *setting = at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting"));
    window.setCurrentNode(setting);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QVERIFY(window.lockLine()->isHidden());

    // The module says this user is no administrator.
    setting->module()->setData(QStringLiteral("administrator"), false);
    // Leaving and coming back makes the window work out the lock line again; changing the module's
    // data alone is not relied on to do that.
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalUsers")));
    window.setCurrentNode(setting);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QVERIFY(window.lockLine()->isVisible());
    QCOMPARE(window.lockLine()->text(),
             QStringLiteral("Read only: only administrators (root and the members of the group \"orvel-admin\") may "
                            "change these settings."));
    QVERIFY(!window.action(MainWindow::ApplyAction)->isEnabled());
    // The way to the rights is beside it.
    QVERIFY(window.restartButton()->isVisible());
    QCOMPARE(window.restartButton()->text(), QStringLiteral("Restart as administrator"));

    // A page that locks for its own reason says so when the reason changes.
    setting->module()->setData(QStringLiteral("administrator"), true);
    // Emitted by hand, so the window has to update the line and the button while the page stays
    // open, without the detour used above.
    emit window.currentPage()->readOnlyReasonChanged();
    QVERIFY(window.lockLine()->isHidden());
    QVERIFY(window.restartButton()->isHidden());
}

void tst_MainWindow::captionFollowsARename()
{
    MainWindow window(*m_console);
    window.show();
    Element *setting = at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting"));
    window.setCurrentNode(setting);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(window.captionLabel()->text(), QStringLiteral("Test setting"));
    setting->setTitle(QStringLiteral("Renamed setting"));
    // Setting the title and announcing it are two steps. The caption is compared right after the
    // signal with no event loop between, so the window must update within this call.
    setting->emitNodeDataChanged();
    QCOMPARE(window.captionLabel()->text(), QStringLiteral("Renamed setting"));
}

void tst_MainWindow::layoutIsKeptBetweenStarts()
{
    // Declared outside the block because the first window must be destroyed, and its layout saved,
    // before the second is made.
    QList<int> sizes;
    {
        MainWindow first(*m_console);
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        first.resize(900, 640);
        auto *splitter = first.findChild<QSplitter *>(QStringLiteral("splitter"));
        QVERIFY(splitter);
        splitter->setSizes({250, 650});
        first.taskLog()->setColumnWidth(1, 333);
        QTest::qWait(20);
        // Read back and not assumed: 250 and 650 add up to the full 900, and the splitter's handle
        // takes its share of that, so only the first value can be checked exactly.
        sizes = splitter->sizes();
        QCOMPARE(sizes.value(0), 250);
    }
    MainWindow second(*m_console);
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.size(), QSize(900, 640));
    QCOMPARE(second.findChild<QSplitter *>(QStringLiteral("splitter"))->sizes(), sizes);
    QCOMPARE(second.taskLog()->columnWidth(1), 333);
}

void tst_MainWindow::firstStartGivesThePageTheRoom()
{
    // Without kept settings the task log takes a few lines, not half the
    // window, and its task column holds the longer descriptions.
    MainWindow window(*m_console);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *dock = window.findChild<QDockWidget *>(QStringLiteral("taskDock"));
    QVERIFY(dock);
    // The page must be more than twice as high as the log: with a log of 150, a page of 300 fails
    // and one of 301 passes.
    QVERIFY2(window.centralWidget()->height() > 2 * dock->height(),
             qPrintable(QStringLiteral("page %1, log %2").arg(window.centralWidget()->height()).arg(dock->height())));
    // Measured in the log's own font, so the check holds whatever font the platform supplies.
    const QFontMetrics metrics(window.taskLog()->font());
    QVERIFY(window.taskLog()->columnWidth(1)
            > metrics.horizontalAdvance(QStringLiteral("Read device access control records")));
}

void tst_MainWindow::aTallPageScrollsInsteadOfGrowingTheWindow()
{
    MainWindow window(*m_console);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(1000, 700);
    Element *setting = at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting"));
    window.setCurrentNode(setting);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    ElementWidget *page = window.currentPage();
    QVERIFY(page);
    page->setMinimumHeight(3000);
    QTest::qWait(20);
    // The page is over four times as high as the window, yet both keep the height they were given,
    // which works only if the page sits in something that scrolls.
    QCOMPARE(window.height(), 700);
    QVERIFY(page->isVisible());
    QCOMPARE(page->height(), 3000);

    // The other pages keep their own size.
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalUsers")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QTest::qWait(20);
    QVERIFY(window.currentPage() && window.currentPage() != page);
    QVERIFY(window.currentPage()->height() < 700);
    page->setMinimumHeight(0);
}

void tst_MainWindow::filterShowsMatchesWithTheirParents()
{
    MainWindow window(*m_console);
    window.show();
    QAbstractItemModel *model = window.treeView()->model();
    // Lists the titles one level below parent as the filtered tree shows them; an invalid index
    // stands for the top level.
    const auto shownTitles = [model](const QModelIndex &parent) {
        QStringList titles;
        for (int row = 0; row < model->rowCount(parent); ++row)
            titles << model->index(row, 0, parent).data().toString();
        return titles;
    };
    auto *view = qobject_cast<TreeFilterModel *>(model);
    QVERIFY(view);
    const QModelIndex users = view->indexOf(at(QStringLiteral("LocalComputer/LocalUsers")));
    QVERIFY(users.isValid());
    QVERIFY(shownTitles(users).contains(QStringLiteral("bob")));

    QTest::keyClicks(window.filterEdit(), QStringLiteral("AL"));
    QTRY_COMPARE(view->filterText(), QStringLiteral("AL"));
    // Looked up again, because a plain QModelIndex is not kept up to date when the filter changes
    // the rows.
    const QModelIndex filteredUsers = view->indexOf(at(QStringLiteral("LocalComputer/LocalUsers")));
    QVERIFY(filteredUsers.isValid());
    QCOMPARE(shownTitles(filteredUsers), (QStringList{"alice", "albert"}));
    // "Local computer" itself contains "al", yet neither bob below it is shown: a matching parent
    // does not bring in everything beneath it, while a matching child does keep its parents.
    QCOMPARE(shownTitles(QModelIndex()), QStringList{"Local computer"});
    QVERIFY(!view->indexOf(at(QStringLiteral("LocalComputer/LocalGroups/bob"))).isValid());
    QTRY_VERIFY(window.treeView()->isExpanded(filteredUsers));

    // Selecting a node the filter hides shows the whole tree again.
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalUsers/bob")));
    QVERIFY(window.filterEdit()->text().isEmpty());
    QCOMPARE(window.currentElement(), at(QStringLiteral("LocalComputer/LocalUsers/bob")));
}

void tst_MainWindow::removeUnderTheFilter_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");

    // The case writes the items "first" and "final". "fir" matches only the one to be removed, so
    // no item matches afterwards; "i" matches both, and "al" leaves alice in view.
    QTest::newRow("an item") << "LocalComputer/LocalSecurity/TestItems/first"
                             << "fir";
    QTest::newRow("an item, the filter matching its list") << "LocalComputer/LocalSecurity/TestItems/first"
                                                           << "i";
    QTest::newRow("a user") << "LocalComputer/LocalUsers/albert"
                            << "al";
}

void tst_MainWindow::removeUnderTheFilter()
{
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QVERIFY(writeFile(m_root->filePath(QStringLiteral("etc/tesk-test/items")), "first\nfinal\n"));
    MainWindow window(*m_console);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalSecurity/TestItems")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    Element *target = at(path);
    QVERIFY(target);
    TreeNode *list = target->parentNode();
    // Counted, not written down: the items come to 2, but the number of users depends on whether
    // root runs the test.
    const int rows = list->childNodes().size();
    QTest::keyClicks(window.filterEdit(), filter);
    // Gives the delayed filter time to take effect, so that the selection and the removal really
    // happen in a filtered tree.
    QTest::qWait(200);
    window.setCurrentNode(target);
    // The target matches the filter, so selecting it leaves the text alone, unlike selecting a
    // hidden node, which clears it.
    QCOMPARE(window.filterEdit()->text(), filter);
    QCOMPARE(window.currentElement(), target);

    BoxAnswer box(QMessageBox::Yes);
    window.action(MainWindow::RemoveAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QCOMPARE(box.asked, 1);
    QTest::qWait(20);
    QCOMPARE(list->childNodes().size(), rows - 1);
    // The window goes on: the filter still holds, and clearing it shows the
    // rest of the list.
    QCOMPARE(window.filterEdit()->text(), filter);
    window.filterEdit()->clear();
    // The rows come back some time after the line edit is cleared, so the list is selected only
    // once the tree has content again.
    QTRY_VERIFY(window.treeView()->model()->rowCount() > 0);
    window.setCurrentNode(list);
    QCOMPARE(window.currentElement(), list);
}

void tst_MainWindow::itemsShowNumberAndName()
{
    // Works on the models alone, without a window. Declaration order matters: the items point to
    // the module, the source model to the items and the view to the source, and they are destroyed
    // the other way round.
    Module module(QStringLiteral("NamedModule"), nullptr);
    NamedItem named(&module, QStringLiteral("2"), QStringLiteral("Engineering"));
    NamedItem plain(&module, QStringLiteral("Plain"), QString());
    TreeNodeModel source;
    source.setRootNodes({&named, &plain});
    TreeFilterModel view(&source);
    QCOMPARE(view.index(0, 0).data().toString(), QStringLiteral("2: Engineering"));
    QCOMPARE(view.index(1, 0).data().toString(), QStringLiteral("Plain"));
    // The filter looks at the same text.
    view.setFilterText(QStringLiteral("engin"));
    QCOMPARE(view.rowCount(), 1);
    QCOMPARE(view.node(view.index(0, 0)), &named);
}

void tst_MainWindow::longTasksShowABusyIndicator()
{
    MainWindow window(*m_console);
    window.show();
    QSemaphore release;
    TaskObserver::instance(nullptr)->performTask(new WaitingTask(&release));
    // A quick task shows nothing; one that goes on does.
    QVERIFY(window.busyIndicator()->isHidden());
    QTRY_VERIFY(window.busyIndicator()->isVisible());
    // The permit must come before the wait, since the task cannot end without it and waitForIdle()
    // would run into its limit of ten seconds.
    release.release();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    QVERIFY(window.busyIndicator()->isHidden());
}

void tst_MainWindow::tabGoesFromTheTreeToThePageToTheDocks()
{
    MainWindow window(*m_console);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Keyboard focus belongs to the active window, and a test platform without a window manager
    // may not activate one by itself.
    QApplication::setActiveWindow(&window);
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    // Another page made before, so the page shown is not the last made.
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalUsers")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    window.setCurrentNode(at(QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting")));
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(10000));
    ElementWidget *page = window.currentPage();
    auto *edit = page->findChild<QLineEdit *>();
    QVERIFY(edit);

    window.treeView()->setFocus();
    QTRY_VERIFY(window.treeView()->hasFocus());
    QStringList walked;
    bool reachedPage = false;
    bool reachedLog = false;
    int afterLog = 0;
    // Ends four steps after the log is reached, or after 16 in all. If the log comes at step 5,
    // steps 6 to 9 are still checked for visibility, and the walk stops there.
    for (int step = 0; step < 16 && afterLog < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        // The trail of class and object names is printed when a check fails, since the failing
        // widget alone would not show how the focus got there.
        walked << QString::fromLatin1(focus->metaObject()->className()) + QLatin1Char('/') + focus->objectName();
        // Never a widget one cannot see: a hidden page, the dock tab behind.
        QVERIFY2(focus->isVisible(), qPrintable(walked.join(QStringLiteral(" > "))));
        QVERIFY2(!window.userActionLog()->isAncestorOf(focus), qPrintable(walked.join(QStringLiteral(" > "))));
        if (step == 0)
            QVERIFY2(focus == edit, qPrintable(walked.join(QStringLiteral(" > "))));
        reachedPage = reachedPage || page->isAncestorOf(focus);
        if (reachedLog) {
            ++afterLog;
            continue;
        }
        // The focus may land on the log itself or on a widget inside it; either counts. The page
        // must have been visited by then.
        reachedLog = focus == window.taskLog() || window.taskLog()->isAncestorOf(focus);
        if (reachedLog)
            QVERIFY2(reachedPage, qPrintable(walked.join(QStringLiteral(" > "))));
    }
    QVERIFY2(reachedLog, qPrintable(walked.join(QStringLiteral(" > "))));
}

void tst_MainWindow::resetLeavesUndoToTheTextFields()
{
    MainWindow window(*m_console);
    const QKeySequence reset = window.action(MainWindow::ResetAction)->shortcut();
    // An action without a shortcut would pass the loop below without proving anything.
    QVERIFY(!reset.isEmpty());
    for (const QKeySequence::StandardKey taken : {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::Cut,
                                                  QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll})
        QVERIFY2(!QKeySequence::keyBindings(taken).contains(reset), qPrintable(reset.toString()));
}

void tst_MainWindow::titleAndStatusBarNameTheSystem()
{
    // The test's console works on a copy (init()): both say where.
    MainWindow copy(*m_console);
    QVERIFY2(copy.windowTitle().contains(m_root->path()), qPrintable(copy.windowTitle()));
    auto *system = copy.findChild<QLabel *>(QStringLiteral("systemLabel"));
    QVERIFY(system);
    QVERIFY2(system->text().contains(m_root->path()), qPrintable(system->text()));

    // An empty root stands for the running system. The second window is made while it is set,
    // although the console behind it is still the one built on the copy.
    SystemRoot::setRoot(QString());
    MainWindow real(*m_console);
    QCOMPARE(real.windowTitle(), QStringLiteral("Security administration console"));
    QVERIFY2(!real.findChild<QLabel *>(QStringLiteral("systemLabel"))->text().contains(m_root->path()),
             qPrintable(real.findChild<QLabel *>(QStringLiteral("systemLabel"))->text()));
    // Put back so that whatever the console does until cleanup() meets the copy again.
    SystemRoot::setRoot(m_root->path());
}

void tst_MainWindow::helpOpensTheHandbook()
{
    MainWindow window(*m_console);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *handbook = window.findChild<QAction *>(QStringLiteral("handbookAction"));
    QVERIFY(handbook);
    QVERIFY(QKeySequence::keyBindings(QKeySequence::HelpContents).contains(handbook->shortcut()));
    handbook->trigger();
    // trigger() has already returned while the dialog is open, so the handbook must not block the
    // window as a message box does.
    auto *dialog = window.findChild<QDialog *>(QStringLiteral("handbook"));
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    auto *text = dialog->findChild<QTextBrowser *>();
    QVERIFY(text);
    // Rendered: the headings are headings, not "##" lines, and it says how
    // to rehearse on a copy.
    const QString plain = text->toPlainText();
    QVERIFY2(plain.contains(QLatin1String("Rehearsing on a copy")), qPrintable(plain.left(200)));
    QVERIFY(!plain.contains(QLatin1String("## ")));
    QVERIFY(text->toHtml().contains(QLatin1String("<h2")));
    // Once: a second F1 shows the same handbook.
    handbook->trigger();
    QCOMPARE(window.findChildren<QDialog *>(QStringLiteral("handbook")).size(), 1);
}

void tst_MainWindow::launcherRunsTheConsoleThroughPkexec()
{
    // The launcher "Restart as administrator" starts, with a pkexec that
    // prints what it was asked to run.
    const QString launcher = MainWindow::administratorLauncher();
    QVERIFY2(!launcher.isEmpty(), "no launcher beside the test");
    QTemporaryDir bin;
    // printf repeats its format for each argument, so every argument lands on a line of its own,
    // and the quoted "$@" keeps those with spaces whole.
    QVERIFY(writeFile(bin.filePath(QStringLiteral("pkexec")), "#!/bin/sh\nprintf '%s\\n' \"$@\"\n"));
    // The owner needs both rights: execution to start the script, and reading because the shell
    // has to open it.
    QVERIFY(QFile::setPermissions(bin.filePath(QStringLiteral("pkexec")), QFile::ReadOwner | QFile::ExeOwner));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The directory with the printing pkexec comes first, so it is found before an installed one;
    // the other two supply the ordinary tools.
    environment.insert(QStringLiteral("PATH"), bin.path() + QStringLiteral(":/usr/bin:/bin"));
    run.setProcessEnvironment(environment);
    // QProcess hands over the list without a shell, so only the launcher could split the path.
    // Without quoting there, its five words would give 7 lines in place of the 3 expected:
    // program, option, path.
    run.start(launcher, {QStringLiteral("--root"), QStringLiteral("/tmp/a copy; rm -rf x")});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitCode(), 0);
    const QStringList lines
        = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Checked before the first line is taken by index, which would be out of range if the launcher
    // printed nothing.
    QCOMPARE(lines.size(), 3);
    QCOMPARE(QFileInfo(lines.at(0)).fileName(), QStringLiteral("tesk-console"));
    QVERIFY(QFileInfo(lines.at(0)).isAbsolute());
    QCOMPARE(lines.mid(1), (QStringList{"--root", "/tmp/a copy; rm -rf x"}));
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
