/*
 * Checks what VelcorLocalLoginModule publishes about itself and which requests make it start a
 * task. Each test gets a new system root with "login_local admin" and a module built on top of it;
 * cleanup() waits for running tasks before it removes either. The dispatch test sends one request
 * through performOperation() and watches two signals, the task observer's for started tasks and
 * the module's for requests seen by the base class.
 */
#include "loginpolicytestroot.h"
#include "ordinaryelement.h"
#include "taskobserver.h"
#include "velcorlocallogindata.h"
#include "velcorlocalloginmodule.h"
#include "vieweditelementwidget.h"

#include <QtTest>

#include <memory>

// The module's dispatch: which requests start which task, and that the base
// sees every request.
class tst_VelcorLocalLoginModule : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void identity();
    void dispatch_data();
    void dispatch();

private:
    std::unique_ptr<LoginPolicyTestRoot> m_root;
    std::unique_ptr<VelcorLocalLoginModule> m_module;
};

void tst_VelcorLocalLoginModule::init()
{
    // The root comes before the module, so that the module is built while TESK_SYSROOT already
    // points at the test system with its administrator group.
    m_root = std::make_unique<LoginPolicyTestRoot>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->writeConf("login_local admin\n"));
    m_module = std::make_unique<VelcorLocalLoginModule>(nullptr);
}

void tst_VelcorLocalLoginModule::cleanup()
{
    // A task may still be at work on the module or the file, so both are deleted only once the
    // observer is idle, in the reverse order of their creation.
    QVERIFY(TaskObserver::instance()->waitForIdle(10000));
    m_module.reset();
    m_root.reset();
}

void tst_VelcorLocalLoginModule::identity()
{
    QCOMPARE(m_module->name(), QStringLiteral("VelcorLocalLoginModule"));
    QCOMPARE(m_module->parentModuleName(), QStringLiteral("LocalComputerModule"));
    QCOMPARE(m_module->level(), 2);
    QVERIFY(!m_module->expandOnLoad());
    QCOMPARE(m_module->getData(QStringLiteral("description")).toString(),
             QStringLiteral("Support for local account velcor login rules"));

    // Checked before first() is called, which must not be used on an empty list.
    QCOMPARE(m_module->elements().size(), 1);
    Element *element = m_module->elements().first();
    QCOMPARE(element->elementName(), QStringLiteral("VelcorLocalLogin"));
    QCOMPARE(element->operationType(), QStringLiteral("VelcorLocalLogin"));
    QCOMPARE(element->parentElementName(), QStringLiteral("LocalPolicyAccount"));
    QCOMPARE(element->level(), 3);
    QCOMPARE(element->kind(), Element::OrdinaryKind);
    QCOMPARE(element->title(), QStringLiteral("Local login policy"));
    QCOMPARE(element->caption(), QStringLiteral("Advanced login settings for local users"));
    QCOMPARE(element->data(1, Qt::DisplayRole).toString(), QStringLiteral("Advanced login settings for local users"));
    // Only column 0 has an icon (the deliverable's, checked where it is loaded).
    QCOMPARE(element->data(0, Qt::DecorationRole).userType(), qMetaTypeId<QIcon>());
    QCOMPARE(element->data(0, ElementRole::SecondDecorationRole).userType(), qMetaTypeId<QIcon>());
    QVERIFY(!element->data(1, Qt::DecorationRole).isValid());
    // The test root makes this user an administrator: read and update.
    QCOMPARE(element->availableOperations(), Operation::ReadElement | Operation::Update);

    QCOMPARE(m_module->elementWidgets().size(), 1);
    QVERIFY(qobject_cast<ViewEditElementWidget *>(element->elementWidget(ViewEditRole)));
    // The page has no parent object at this stage.
    QVERIFY(!m_module->elementWidgets().first()->parent());
}

void tst_VelcorLocalLoginModule::dispatch_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<quint64>("code");
    // An empty name means that the request must not start a task.
    QTest::addColumn<QString>("task");

    const QString read = QStringLiteral("Read velcor login user rules");
    const QString update = QStringLiteral("Update velcor login user rules");
    QTest::newRow("element, read") << "element" << quint64(Operation::ReadElement) << read;
    QTest::newRow("element, update") << "element" << quint64(Operation::Update) << update;
    QTest::newRow("element, read children") << "element" << quint64(Operation::ReadChildren) << QString();
    QTest::newRow("element, create") << "element" << quint64(Operation::Create) << QString();
    QTest::newRow("element, remove") << "element" << quint64(Operation::Remove) << QString();
    // The code must equal one operation exactly. With a test of single bits, this combination
    // would start a read, an update or both.
    QTest::newRow("element, read and update at once")
        << "element" << quint64(Operation::ReadElement | Operation::Update) << QString();
    // The same codes that start tasks on the element start none when the request comes from its
    // page.
    QTest::newRow("page, read") << "page" << quint64(Operation::ReadElement) << QString();
    QTest::newRow("page, update") << "page" << quint64(Operation::Update) << QString();
    // Here the target is an element of the same module with a different operation type.
    QTest::newRow("other element, read") << "other" << quint64(Operation::ReadElement) << QString();
    QTest::newRow("other element, update") << "other" << quint64(Operation::Update) << QString();
}

void tst_VelcorLocalLoginModule::dispatch()
{
    QFETCH(QString, context);
    QFETCH(quint64, code);
    QFETCH(QString, task);

    Element *element = m_module->element(QStringLiteral("VelcorLocalLogin"));
    QVERIFY(element);
    // Added in every row, though it is the target only in the rows for "other".
    auto *other = new OrdinaryElement(m_module.get(), &Module::isAdministratorHierarchy);
    other->setElementName(QStringLiteral("Other"));
    other->setOperationType(QStringLiteral("Other"));
    m_module->appendElement(other);

    ContextOperation *target = element;
    if (context == QLatin1String("page"))
        target = element->elementWidget(ViewEditRole);
    else if (context == QLatin1String("other"))
        target = other;

    QStringList started;
    // Connected before the request so that no start is missed. The observer is shared between
    // tests and the lambda refers to a local list, so the connection is cut again right after the
    // call.
    const QMetaObject::Connection connection
        = connect(TaskObserver::instance(), &TaskObserver::taskStarted, this,
                  [&started](const TaskDescription &description) { started.append(description.description); });
    struct BaseCall
    {
        ContextOperation *context;
        OperationType code;
        int flag;
    };
    QList<BaseCall> base;
    connect(m_module.get(), &Module::operationRequested, this, [&base](ContextOperation *c, OperationType o, int f) {
        base.append({c, o, f});
    });

    // Data the page would send; the file already holds this value.
    VelcorLocalLoginData data(2);
    // The last argument, 5, has no effect on which task is expected; it only serves to show that
    // the value reaches the base unchanged.
    m_module->performOperation(target, code, &data, 5);
    disconnect(connection);

    // The base must see the request exactly once in every row, including those that start no task.
    QCOMPARE(base.size(), 1);
    QCOMPARE(base.first().context, target);
    QCOMPARE(base.first().code, code);
    QCOMPARE(base.first().flag, 5);
    // The list is compared as a whole, so a second or an unexpected task fails the row.
    QCOMPARE(started, task.isEmpty() ? QStringList() : QStringList{task});
    QVERIFY(TaskObserver::instance()->waitForIdle(10000));
    // Read only after the observer is idle, since an update may still be writing before that. Mode
    // 2 is stored as "admin", so even the update row must leave these same bytes.
    QCOMPARE(m_root->conf(), QByteArray("login_local admin\n"));
}

QTEST_MAIN(tst_VelcorLocalLoginModule)
#include "tst_velcorlocalloginmodule.moc"
