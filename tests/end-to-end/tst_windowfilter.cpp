// The window with every plug-in on a copy of the sample system, while the
// tree filter holds text: removing a user or a MAC category leaves a window
// that goes on (no crash, the tree still sound under Qt's model tester),
// and the filter asks nothing about the page shown.

#include "console.h"
#include "element.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "systemroot.h"
#include "taskobserver.h"
#include "treefiltermodel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Answers every message box with button and counts them.
class BoxAnswer : public QObject
{
public:
    // Polls every 10 ms, because a modal box may run its own event loop and keep the code that
    // opened it from returning; the timer still fires inside that loop. It must be created before
    // the action that opens the box.
    explicit BoxAnswer(QMessageBox::StandardButton button)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this, button]() {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // A box without the wanted button is neither closed nor counted.
            if (!box || !box->button(button))
                return;
            // Counted before the click, which can end the box's event loop and let the waiting
            // code go on.
            ++asked;
            box->button(button)->click();
        });
        m_timer.start();
    }
    int asked = 0;

private:
    QTimer m_timer;
};

} // namespace

// Every data row gets its own copy of the system and its own console from init(), since the
// removal changes the files and the tree.
class tst_WindowFilter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void removeUnderTheFilter_data();
    void removeUnderTheFilter();

private:
    // Null when the path leads nowhere, so callers check the result before they use it.
    TreeNode *at(const QString &path) const
    {
        return NodePath::resolve(m_console->topNodes(), path, NodePath::ReadAlongAndLast);
    }

    // Declared before the console, so it is destroyed after it and the files outlast their user.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Console> m_console;
};

// The target "root" does not exist yet, so cp makes it the copy itself and not a folder inside it.
// The root is set before the console is built and loads its plug-ins.
void tst_WindowFilter::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString root = m_dir->filePath(QStringLiteral("root"));
    QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TESK_SAMPLE_ROOT), root}),
             0);
    Console::useSystemRoot(root);
    m_console = std::make_unique<Console>();
    QVERIFY(m_console->loadPlugins(QStringLiteral(TESK_BUILT_PLUGIN_DIR)));
    m_console->buildTree();
}

// Runs from the user of the files down to the files: tasks finish first, then the console shuts
// down and goes, then the folder is deleted, and last the root is reset.
void tst_WindowFilter::cleanup()
{
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(60000));
    m_console->shutDown();
    m_console.reset();
    m_dir.reset();
    SystemRoot::setRoot(QString());
}

// The filter is matched against shown text and not against the path: category "3" is found by
// "leg". The rows differ in what else stays visible beside the target, from little ("bo") to the
// list itself ("o").
void tst_WindowFilter::removeUnderTheFilter_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("filter");

    QTest::newRow("a user") << "LocalComputer/LocalUsers"
                            << "bob"
                            << "bo";
    QTest::newRow("a user, the filter matching its list") << "LocalComputer/LocalUsers"
                                                          << "bob"
                                                          << "o";
    QTest::newRow("a group") << "LocalComputer/LocalGroups"
                             << "adm"
                             << "adm";
    QTest::newRow("a category") << "LocalComputer/LocalMac/LocalMacCategories"
                                << "3"
                                << "leg";
    QTest::newRow("a category, the filter matching the others") << "LocalComputer/LocalMac/LocalMacCategories"
                                                                << "3"
                                                                << "a";
}

void tst_WindowFilter::removeUnderTheFilter()
{
    QFETCH(QString, list);
    QFETCH(QString, node);
    QFETCH(QString, filter);

    auto window = std::make_unique<MainWindow>(*m_console);
    // Attached to the filtered model before anything is loaded, so the rows that come and go
    // during loading, filtering and removal are checked too; an inconsistency fails the test.
    QAbstractItemModelTester tester(window->treeView()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    m_console->openOnLoad();
    // Generous: the sanitizer build under a full parallel run reads slowly.
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(60000));
    TreeNode *container = at(list);
    QVERIFY(container);
    window->setCurrentNode(container);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(60000));
    TreeNode *target = at(list + QLatin1Char('/') + node);
    QVERIFY(target);
    // Taken once the list has been read, as the later check expects exactly one child fewer.
    const int rows = container->childNodes().size();

    auto *view = qobject_cast<TreeFilterModel *>(window->treeView()->model());
    QTest::keyClicks(window->filterEdit(), filter);
    // Retries while events run, since the model may take the text later than the edit field does.
    QTRY_COMPARE(view->filterText(), filter);
    window->treeView()->expandAll();
    window->setCurrentNode(target);
    // Selecting the target must not clear the filter, or the removal would run on an unfiltered
    // tree and prove nothing.
    QCOMPARE(window->filterEdit()->text(), filter);
    QCOMPARE(window->currentElement(), target);

    BoxAnswer box(QMessageBox::Yes);
    window->action(MainWindow::RemoveAction)->trigger();
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(60000));
    // A finished removal may start further tasks, such as a new read of the list, so idleness is
    // awaited again after a short pause.
    QTest::qWait(100);
    QVERIFY(TaskObserver::instance(nullptr)->waitForIdle(60000));
    // One question is the removal's own; a second would mean that the window also asked about the
    // page.
    QCOMPARE(box.asked, 1);
    // Gathered only for the failure message below, to show what the tasks reported.
    QStringList log;
    for (int row = 0; row < window->taskLog()->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = window->taskLog()->topLevelItem(row);
        log << item->text(1) + QLatin1Char(' ') + item->text(2) + QLatin1Char(' ') + item->text(3);
    }
    QVERIFY2(container->childNodes().size() == rows - 1, qPrintable(log.join(QLatin1Char('\n'))));
    window->treeView()->expandAll();
    // Brings the hidden rows back while the model tester still watches, then selects the list to
    // show that the window still works.
    window->filterEdit()->clear();
    QTRY_VERIFY(view->filterText().isEmpty());
    window->treeView()->expandAll();
    window->setCurrentNode(container);
    QCOMPARE(window->currentElement(), container);
    // The window refers to the console, so it goes before cleanup() shuts that down.
    window.reset();
}

QTEST_MAIN(tst_WindowFilter)
#include "tst_windowfilter.moc"
