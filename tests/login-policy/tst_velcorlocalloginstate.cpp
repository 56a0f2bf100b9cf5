/*
 * Checks the tasks that read and rewrite the login_local setting, using a configuration file under
 * a test root. Most cases build a task on the stack, call run() directly and then look at its
 * status, message, data and the file. The last two cases go through the element instead, so the
 * update and the read that follows it are started by the program's own code and reported by the
 * shared TaskObserver. The policy travels as a number: 1 for all, 2 for admin, 3 for no, and 0
 * when the file has no setting. Root, module and page are built anew before a case and released
 * after it, once the observer is idle.
 */
#include "loginpolicytestroot.h"
#include "readvelcorlocalloginstate.h"
#include "taskobserver.h"
#include "updatevelcorlocalloginstate.h"
#include "velcorlocallogindata.h"
#include "velcorlocalloginelement.h"
#include "velcorlocalloginmodule.h"
#include "velcorlocalloginwidget.h"

#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include <memory>

// The read and update tasks: statuses, messages and data run() leaves, and
// the update's after-run driven through the task observer.
class tst_VelcorLocalLoginState : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void read_data();
    void read();
    void readFailures();
    void update_data();
    void update();
    void updateWithoutPolicyData_data();
    void updateWithoutPolicyData();
    void updateFailsOnMissingFile();
    void updateAfterRun();
    void failedUpdateReadsAgain();

private:
    QList<TaskDescription> runThroughObserver(OperationType code, const ElementData *data);

    // Declared before the module, so that it is also destroyed after it when the test object goes
    // without a full cleanup().
    std::unique_ptr<LoginPolicyTestRoot> m_root;
    std::unique_ptr<VelcorLocalLoginModule> m_module;
    // Borrowed from m_module, as is m_page below: neither is deleted here, and init() fetches both
    // again for the next case.
    Element *m_element = nullptr;
    VelcorLocalLoginWidget *m_page = nullptr;
};

void tst_VelcorLocalLoginState::init()
{
    m_root = std::make_unique<LoginPolicyTestRoot>();
    QVERIFY(m_root->isValid());
    m_module = std::make_unique<VelcorLocalLoginModule>(nullptr);
    m_element = m_module->element(QStringLiteral("VelcorLocalLogin"));
    QVERIFY(m_element);
    m_page = qobject_cast<VelcorLocalLoginWidget *>(m_element->elementWidget(ViewEditRole));
    QVERIFY(m_page);
    // The after-run cases judge the outcome by this page, so it has to show the same element the
    // tasks are made for.
    m_page->setCurrentElement(m_element);
}

void tst_VelcorLocalLoginState::cleanup()
{
    // A task started through the element may still be using it, so nothing is released until the
    // observer reports idle.
    QVERIFY(TaskObserver::instance()->waitForIdle(10000));
    m_module.reset();
    m_root.reset();
}

void tst_VelcorLocalLoginState::read_data()
{
    QTest::addColumn<QByteArray>("conf");
    QTest::addColumn<int>("value");

    // The rows put the setting after another line, before a trailing comment, and behind a '#'.
    // The last one counts as no setting: "#login_local no" gives 0, not 3.
    QTest::newRow("all") << QByteArray("a 1\nlogin_local all\n") << 1;
    QTest::newRow("admin") << QByteArray("login_local admin\n") << 2;
    QTest::newRow("no") << QByteArray("login_local no # domain only\n") << 3;
    QTest::newRow("no setting") << QByteArray("a 1\n#login_local no\n") << 0;
}

void tst_VelcorLocalLoginState::read()
{
    QFETCH(QByteArray, conf);
    QFETCH(int, value);
    QVERIFY(m_root->writeConf(conf));

    ReadVelcorLocalLoginState task(m_element);
    QCOMPARE(task.description(), QStringLiteral("Read velcor login user rules"));
    // Called directly, run() has finished when it returns, so the results can be checked at once
    // without the observer.
    task.run();
    QVERIFY(task.hasRun());
    QCOMPARE(task.status(), TaskStatus::Done);
    QCOMPARE(task.message(), QString());
    // The cast gives null for missing data as well as for data of another class, so one check
    // covers both.
    const auto *data = dynamic_cast<const VelcorLocalLoginData *>(task.readData());
    QVERIFY2(data, "the read hands on no VelcorLocalLoginData");
    QCOMPARE(data->value(), value);
}

void tst_VelcorLocalLoginState::readFailures()
{
    // Missing file: the message alone, its details are empty.
    {
        // Depends on running before the next block, which puts a directory at this same path.
        ReadVelcorLocalLoginState task(m_element);
        task.run();
        QVERIFY(task.hasRun());
        QCOMPARE(task.status(), TaskStatus::Failed);
        QCOMPARE(task.message(), QStringLiteral("File '%1' not exist").arg(m_root->confFile()));
        QVERIFY(!task.readData());
    }
    // A directory in the file's place cannot be read: "message: details".
    {
        // The path now exists, so the task gets past the "not exist" answer and fails at opening
        // instead.
        QVERIFY(QDir().mkdir(m_root->confFile()));
        ReadVelcorLocalLoginState task(m_element);
        task.run();
        QCOMPARE(task.status(), TaskStatus::Failed);
        const QString prefix = QStringLiteral("Open file '%1' error: ").arg(m_root->confFile());
        // The details after the prefix are not fixed text, so the test asks just that there are
        // some; the message must also stay on one line.
        QVERIFY2(task.message().startsWith(prefix) && task.message().size() > prefix.size(),
                 qPrintable(task.message()));
        QVERIFY(!task.message().contains(QLatin1Char('\n')));
        QVERIFY(!task.readData());
    }
}

void tst_VelcorLocalLoginState::update_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("all") << 1 << QByteArray("x 1\nlogin_local all\ny 2\n");
    QTest::newRow("admin") << 2 << QByteArray("x 1\nlogin_local admin\ny 2\n");
    QTest::newRow("no") << 3 << QByteArray("x 1\nlogin_local no\ny 2\n");
    // 0 has no keyword of its own in the file. Starting from "login_local admin", this row ends
    // with "login_local all", the same as value 1.
    QTest::newRow("not defined writes all") << 0 << QByteArray("x 1\nlogin_local all\ny 2\n");
}

void tst_VelcorLocalLoginState::update()
{
    QFETCH(int, value);
    QFETCH(QByteArray, expected);
    QVERIFY(m_root->writeConf("x 1\nlogin_local admin\ny 2\n"));

    // Declared before the task, so it outlives the task that is given its address.
    const VelcorLocalLoginData data(value);
    UpdateVelcorLocalLoginState task(m_element, &data);
    QCOMPARE(task.description(), QStringLiteral("Update velcor login user rules"));
    task.run();
    QVERIFY(task.hasRun());
    QCOMPARE(task.status(), TaskStatus::Done);
    QCOMPARE(task.message(), QString());
    // The whole file is compared, so the lines before and after the setting must keep their text
    // and their place.
    QCOMPARE(m_root->conf(), expected);
}

void tst_VelcorLocalLoginState::updateWithoutPolicyData_data()
{
    QTest::addColumn<bool>("withData");
    QTest::newRow("data of another kind") << true;
    QTest::newRow("no data") << false;
}

void tst_VelcorLocalLoginState::updateWithoutPolicyData()
{
    QFETCH(bool, withData);
    const QByteArray conf("login_local admin\n");
    QVERIFY(m_root->writeConf(conf));

    // A plain ElementData with a matching type name and a "value" property of 3 looks much like
    // policy data. The task must still refuse it by class: had it used the property, the file
    // would read "no" instead of "admin".
    ElementData other(QStringLiteral("VelcorLocalLogin"));
    other.setProperty(QStringLiteral("value"), 3);
    UpdateVelcorLocalLoginState task(m_element, withData ? &other : nullptr);
    task.run();
    QVERIFY(task.hasRun());
    QCOMPARE(task.status(), TaskStatus::Failed);
    QCOMPARE(task.message(), QString());
    QCOMPARE(m_root->conf(), conf);
}

// An update changes an existing file and does not create one: after the failure the path is still
// absent.
void tst_VelcorLocalLoginState::updateFailsOnMissingFile()
{
    const VelcorLocalLoginData data(3);
    UpdateVelcorLocalLoginState task(m_element, &data);
    task.run();
    QCOMPARE(task.status(), TaskStatus::Failed);
    QCOMPARE(task.message(), QStringLiteral("File '%1' not exist").arg(m_root->confFile()));
    QVERIFY(!QFile::exists(m_root->confFile()));
}

// Starts the operation on m_element and returns the tasks finished until the observer is idle, in
// the order they finished. A timeout appends one more entry, so that a caller comparing the count
// or the descriptions sees it.
QList<TaskDescription> tst_VelcorLocalLoginState::runThroughObserver(OperationType code, const ElementData *data)
{
    QList<TaskDescription> finished;
    TaskObserver *observer = TaskObserver::instance();
    // Connected before the operation starts, so that a task finishing quickly is still recorded.
    const QMetaObject::Connection connection
        = connect(observer, &TaskObserver::taskFinished, this,
                  [&finished](const TaskDescription &description) { finished.append(description); });
    m_element->performOperation(code, const_cast<ElementData *>(data), 0);
    const bool idle = observer->waitForIdle(10000);
    // The lambda holds a reference to the local list, so the connection must be gone before this
    // function returns.
    disconnect(connection);
    if (!idle)
        finished.append(TaskDescription{QStringLiteral("<timed out>"), 0, QString()});
    return finished;
}

void tst_VelcorLocalLoginState::updateAfterRun()
{
    QVERIFY(m_root->writeConf("login_local admin\n"));
    m_page->findChild<QRadioButton *>(QStringLiteral("noRadioButton"))->setChecked(true);
    QVERIFY(m_page->isChanged());

    // The caller owns the exported data and keeps it until the observer is idle, after the update
    // has used it.
    const std::unique_ptr<ElementData> data(m_page->exportElementData());
    const QList<TaskDescription> finished = runThroughObserver(Operation::Update, data.get());

    // The update, then the read its after-run started.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(0).description, QStringLiteral("Update velcor login user rules"));
    QCOMPARE(finished.at(0).status, TaskStatus::Done);
    QCOMPARE(finished.at(1).description, QStringLiteral("Read velcor login user rules"));
    QCOMPARE(finished.at(1).status, TaskStatus::Done);

    QCOMPARE(m_root->conf(), QByteArray("login_local no\n"));
    // The page was changed by checking "no"; the read that follows the update finds "no" in the
    // file, so the option stays and the changed mark goes.
    QVERIFY(!m_page->isChanged());
    QVERIFY(m_page->findChild<QRadioButton *>(QStringLiteral("noRadioButton"))->isChecked());
}

void tst_VelcorLocalLoginState::failedUpdateReadsAgain()
{
    // No file: the update fails, and so does the read it starts, so nothing
    // marks the page unchanged.
    m_page->findChild<QRadioButton *>(QStringLiteral("adminRadioButton"))->setChecked(true);
    QVERIFY(m_page->isChanged());

    // Carries the same choice as the checked button, admin, so the missing file is what makes the
    // update fail.
    const VelcorLocalLoginData data(2);
    const QList<TaskDescription> finished = runThroughObserver(Operation::Update, &data);

    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.at(0).status, TaskStatus::Failed);
    QCOMPARE(finished.at(0).message, QStringLiteral("File '%1' not exist").arg(m_root->confFile()));
    QCOMPARE(finished.at(1).description, QStringLiteral("Read velcor login user rules"));
    QCOMPARE(finished.at(1).status, TaskStatus::Failed);
    QVERIFY(m_page->isChanged());
    QVERIFY(!QFile::exists(m_root->confFile()));
}

// Supplies main() with the application object that the page needs. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_VelcorLocalLoginState)
#include "tst_velcorlocalloginstate.moc"
