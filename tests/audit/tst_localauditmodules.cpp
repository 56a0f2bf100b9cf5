// The audit modules' dispatch tables: which task each request starts, what
// the modules' bases see, the default refresh before a user's or group's
// settings are read, and the "Audit" nodes under the console's users and
// groups.

#include "audittestroot.h"

#include "auditicons.h"
#include "localauditgroupelement.h"
#include "localauditmodule.h"
#include "localaudituserelement.h"
#include "localgroupauditmodule.h"
#include "localuserauditmodule.h"

#include "auditelementdata.h"
#include "elementwidget.h"
#include "ordinaryelement.h"
#include "plugin.h"
#include "taskobserver.h"

#include <QtTest>

#include <memory>

// Drives performOperation of the three audit modules and compares two recordings: the requests
// announced through operationRequested and the descriptions of the tasks that TaskObserver reports
// as started. The modules, the plug-in and the console's nodes are built once in initTestCase and
// shared by all rows. So init empties the recordings before a row, and cleanup waits for the tasks
// of a row and then puts the shared nodes and the "paranoid" values back. The two attach tests use
// the same fixture to follow the "Audit" nodes from creation to deletion.
class tst_LocalAuditModules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void auditNodeOnEveryAttach_data();
    void auditNodeOnEveryAttach();
    void auditNodeIsDropped_data();
    void auditNodeIsDropped();

private:
    Module *module(const QString &name) const;
    // The context of a request: a page (context type 1) of the module, or an
    // element (0) of that operation type.
    ContextOperation *context(Module *module, int contextType, const QString &type);

    // The order of these members matters: they are destroyed from the last to the first, so the
    // console's nodes go before the modules they were built with, and the temporary root goes
    // after everything that may use it.
    std::unique_ptr<AuditTestRoot> m_root;
    std::unique_ptr<AuditIcons> m_icons;
    std::unique_ptr<Plugin> m_plugin;
    // Plain pointers: the modules are created with the plug-in as an argument, and this class
    // never deletes them itself.
    LocalAuditModule *m_auditModule = nullptr;
    LocalUserAuditModule *m_userModule = nullptr;
    LocalGroupAuditModule *m_groupModule = nullptr;
    // The console's modules and one user and one group node.
    std::unique_ptr<Module> m_consoleUsers;
    std::unique_ptr<Module> m_consoleGroups;
    std::unique_ptr<OrdinaryElement> m_userNode;
    std::unique_ptr<OrdinaryElement> m_groupNode;
    // Elements made by context() for one row. A QPointer turns null when its element is deleted
    // elsewhere, and deleting null in cleanup does nothing.
    QList<QPointer<Element>> m_made;

    // One entry for each request, as "<module>: <element type> <code> <flag>", in the order of the
    // signals.
    QStringList m_requests;
    // Task descriptions in the order in which the tasks started, not the order in which they
    // ended.
    QStringList m_tasks;
};

void tst_LocalAuditModules::initTestCase()
{
    // The root comes first and is checked at once: when it is not valid, QVERIFY returns before a
    // plug-in or a module exists.
    m_root = std::make_unique<AuditTestRoot>();
    QVERIFY(m_root->isValid());
    m_icons = std::make_unique<AuditIcons>();
    m_plugin = std::make_unique<Plugin>();
    // The audit module has to exist before the other two, because they take its default element
    // and one of its lists as constructor arguments.
    m_auditModule = new LocalAuditModule(m_plugin.get());
    m_userModule
        = new LocalUserAuditModule(m_plugin.get(), m_auditModule->defaultElement(), m_auditModule->usersList());
    m_groupModule
        = new LocalGroupAuditModule(m_plugin.get(), m_auditModule->defaultElement(), m_auditModule->groupsList());
    // Two modules without a plug-in that give the user and group nodes a module of their own.
    // Their signals are not connected below, so requests to them would not be recorded.
    m_consoleUsers = std::make_unique<Module>("LocalUserModule", nullptr);
    m_consoleGroups = std::make_unique<Module>("LocalGroupModule", nullptr);
    m_userNode = std::make_unique<OrdinaryElement>(m_consoleUsers.get(), &Module::isAdministrator);
    m_userNode->setOperationType("LocalUser");
    m_userNode->setTitle("alice");
    m_groupNode = std::make_unique<OrdinaryElement>(m_consoleGroups.get(), &Module::isAdministrator);
    m_groupNode->setOperationType("LocalGroup");
    m_groupNode->setTitle("auditors");

    // The casts give the braced list one element type; three different pointer types could not
    // form a list for the loop.
    for (Module *each : {static_cast<Module *>(m_auditModule), static_cast<Module *>(m_userModule),
                         static_cast<Module *>(m_groupModule)}) {
        // The pointer "each" is captured by value, since the connection lives on after the loop
        // variable is gone.
        connect(each, &Module::operationRequested, this,
                [this, each](ContextOperation *context, OperationType code, int flag) {
                    // A read with code 32 and flag 1 on the default node becomes
                    // "LocalAuditModule: LocalAudit 32 1". The two strings go into one arg() call,
                    // so a percent sign in the first could not be taken for the place of the
                    // second.
                    m_requests.append(
                        QStringLiteral("%1: %2 %3 %4").arg(each->name(), context->elementType()).arg(code).arg(flag));
                });
    }
    // Connected once to the shared observer, so the tasks of all three modules end up in one list,
    // also the default read that a module starts by itself.
    connect(TaskObserver::instance(), &TaskObserver::taskStarted, this,
            [this](const TaskDescription &description) { m_tasks.append(description.description); });
}

// Runs before each row of each test, so the recordings hold just what the row itself caused.
void tst_LocalAuditModules::init()
{
    m_requests.clear();
    m_tasks.clear();
}

void tst_LocalAuditModules::cleanup()
{
    // Tasks started by the row may still be running and using its elements, so the wait comes
    // before anything is deleted. If they are not idle after 30 seconds, QVERIFY returns and the
    // rest of the cleanup is skipped.
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    for (const QPointer<Element> &made : qAsConst(m_made))
        delete made.data();
    m_made.clear();
    // A default read started by the row may fill this node when it ends, so the reset has to
    // follow the wait. Without it, a later row that expects unread defaults would find data and
    // see no extra request.
    m_auditModule->defaultElement()->setElementData(nullptr);
    for (Module *each : {static_cast<Module *>(m_auditModule), static_cast<Module *>(m_userModule),
                         static_cast<Module *>(m_groupModule)})
        each->setData("paranoid", false);
    // The attach tests count children. Two nodes left over from one row would make the next count
    // four instead of two.
    m_userNode->clearDelete();
    m_groupNode->clearDelete();
}

Module *tst_LocalAuditModules::module(const QString &name) const
{
    if (name == QLatin1String("audit"))
        return m_auditModule;
    // Every name but "audit" and "user" leads to the group module. The cast gives both branches of
    // the conditional one type.
    return name == QLatin1String("user") ? static_cast<Module *>(m_userModule) : m_groupModule;
}

// Looks for the context in a fixed order: the module's page for context type 1, then the console's
// user or group node, then an element the module already has, and last a new element. Only the
// page can come back null, which dispatch() checks.
ContextOperation *tst_LocalAuditModules::context(Module *target, int contextType, const QString &type)
{
    if (contextType == ContextOperation::ElementWidgetContextType)
        return target->elementWidget(type);
    if (type == QLatin1String("LocalUser"))
        return m_userNode.get();
    if (type == QLatin1String("LocalGroup"))
        return m_groupNode.get();
    // Asking the module first makes rows for its fixed nodes, such as the two lists, work on the
    // real nodes instead of on copies of the same type.
    if (Element *fixed = target->element(type))
        return fixed;
    Element *made = nullptr;
    // The list items have classes of their own, while the other types, such as the "Audit" nodes,
    // are plain elements told apart by their operation type.
    if (type == QLatin1String("LocalAuditUser"))
        made = new LocalAuditUserElement(target, &Module::isAdministrator);
    else if (type == QLatin1String("LocalAuditGroup"))
        made = new LocalAuditGroupElement(target, &Module::isAdministrator);
    else
        made = new OrdinaryElement(target, &Module::isAdministrator);
    made->setOperationType(type);
    made->setTitle(QStringLiteral("alice"));
    // Remembered so that cleanup can delete the element after the tasks have ended; deleting it at
    // the end of the row would be too early.
    m_made.append(made);
    return made;
}

// Each row gives a request and the exact lists of requests and tasks it must cause. In the rows
// code 8 starts the list reads, 32 reads settings, and 64 updates or removes them, depending on
// the data; 128 matters only for a console user or group.
void tst_LocalAuditModules::dispatch_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("contextType");
    QTest::addColumn<QString>("type");
    // The cell type must match the column, so the rows write quint64(32); a plain 32 would be an
    // int and be refused by the test library.
    QTest::addColumn<quint64>("code");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("data");     // none, valid, invalid, other
    QTest::addColumn<bool>("defaultRead"); // the default node holds data already
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("tasks");

    const QString readDefault = QStringLiteral("Read default audit settings");
    // The request a module adds by itself. It goes to the audit module's default node with flag 1,
    // also when a user's or group's module asks for it.
    const QString defaultRequest = QStringLiteral("LocalAuditModule: LocalAudit 32 1");
    // The reference return type must be spelled out: a lambda would otherwise return by value, and
    // the row data cannot be copied.
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };

    row("default read") << "audit" << 0 << "LocalAudit" << quint64(32) << 0 << "none" << false << false
                        << QStringList{"LocalAuditModule: LocalAudit 32 0"} << QStringList{readDefault};
    row("default update") << "audit" << 0 << "LocalAudit" << quint64(64) << 0 << "valid" << true << false
                          << QStringList{"LocalAuditModule: LocalAudit 64 0"}
                          << QStringList{"Update default audit settings"};
    // Flag 1 does not keep a list from being read; it matters for the default refresh in the rows
    // below.
    row("users list") << "audit" << 0 << "LocalAuditUsers" << quint64(8) << 1 << "none" << false << false
                      << QStringList{"LocalAuditModule: LocalAuditUsers 8 1"}
                      << QStringList{"Read user list with personal audit settings"};
    row("groups list") << "audit" << 0 << "LocalAuditGroups" << quint64(8) << 0 << "none" << false << false
                       << QStringList{"LocalAuditModule: LocalAuditGroups 8 0"}
                       << QStringList{"Read group list with personal audit settings"};
    // The default settings are read first when the default node has none.
    row("user item read, defaults unread")
        << "audit" << 0 << "LocalAuditUser" << quint64(32) << 0 << "none" << false << false
        << QStringList{"LocalAuditModule: LocalAuditUser 32 0", defaultRequest}
        << QStringList{readDefault, "Read user audit settings"};
    // With data on the default node there is no second request, and a single task starts.
    row("user item read, defaults read") << "audit" << 0 << "LocalAuditUser" << quint64(32) << 0 << "none" << true
                                         << false << QStringList{"LocalAuditModule: LocalAuditUser 32 0"}
                                         << QStringList{"Read user audit settings"};
    // "paranoid" reads the defaults again although the node has them, and that read still starts
    // before the user's.
    row("user item read, paranoid") << "audit" << 0 << "LocalAuditUser" << quint64(32) << 0 << "none" << true << true
                                    << QStringList{"LocalAuditModule: LocalAuditUser 32 0", defaultRequest}
                                    << QStringList{readDefault, "Read user audit settings"};
    // Flag 1 leaves the default refresh out, even when two reasons speak for it: the defaults are
    // unread and "paranoid" is set.
    row("user item read, flag 1") << "audit" << 0 << "LocalAuditUser" << quint64(32) << 1 << "none" << false << true
                                  << QStringList{"LocalAuditModule: LocalAuditUser 32 1"}
                                  << QStringList{"Read user audit settings"};
    row("user item update") << "audit" << 0 << "LocalAuditUser" << quint64(64) << 0 << "valid" << true << false
                            << QStringList{"LocalAuditModule: LocalAuditUser 64 0"}
                            << QStringList{"Update user audit settings"};
    // The code is still 64, but data marked not valid turns the update into a removal.
    row("user item, not valid") << "audit" << 0 << "LocalAuditUser" << quint64(64) << 0 << "invalid" << true << false
                                << QStringList{"LocalAuditModule: LocalAuditUser 64 0"}
                                << QStringList{"Remove user audit settings"};
    // A list item without data also starts the removal, unlike an "Audit" node in the rows further
    // down. The task itself then fails with "undefined target", as the task tests show.
    row("user item, no data") << "audit" << 0 << "LocalAuditUser" << quint64(64) << 0 << "none" << true << false
                              << QStringList{"LocalAuditModule: LocalAuditUser 64 0"}
                              << QStringList{"Remove user audit settings"};
    // Plain ElementData is no audit data and counts the same as none.
    row("user item, other data") << "audit" << 0 << "LocalAuditUser" << quint64(64) << 0 << "other" << true << false
                                 << QStringList{"LocalAuditModule: LocalAuditUser 64 0"}
                                 << QStringList{"Remove user audit settings"};
    row("group item read") << "audit" << 0 << "LocalAuditGroup" << quint64(32) << 0 << "none" << true << false
                           << QStringList{"LocalAuditModule: LocalAuditGroup 32 0"}
                           << QStringList{"Read group audit settings"};
    row("group item update") << "audit" << 0 << "LocalAuditGroup" << quint64(64) << 0 << "valid" << true << false
                             << QStringList{"LocalAuditModule: LocalAuditGroup 64 0"}
                             << QStringList{"Update group audit settings"};
    row("group item, not valid") << "audit" << 0 << "LocalAuditGroup" << quint64(64) << 0 << "invalid" << true << false
                                 << QStringList{"LocalAuditModule: LocalAuditGroup 64 0"}
                                 << QStringList{"Remove group audit settings"};
    // The same request as "default update", but with a page as its context: the base is told and
    // no task starts.
    row("from a page") << "audit" << 1 << "LocalAudit" << quint64(64) << 0 << "valid" << true << false
                       << QStringList{"LocalAuditModule: LocalAudit 64 0"} << QStringList();
    row("code not listed") << "audit" << 0 << "LocalAudit" << quint64(128) << 0 << "none" << true << false
                           << QStringList{"LocalAuditModule: LocalAudit 128 0"} << QStringList();

    // The user module also listens to the console's own user node: removing a user takes the
    // user's audit settings along.
    row("user removed") << "user" << 0 << "LocalUser" << quint64(128) << 0 << "none" << true << false
                        << QStringList{"LocalUserAuditModule: LocalUser 128 0"}
                        << QStringList{"Remove user audit settings"};
    // The two requests name different modules: the read is the user module's, the refresh before
    // it the audit module's.
    row("user node read") << "user" << 0 << "LocalUserAudit" << quint64(32) << 0 << "none" << false << false
                          << QStringList{"LocalUserAuditModule: LocalUserAudit 32 0", defaultRequest}
                          << QStringList{readDefault, "Read user audit settings"};
    row("user node read, flag 1") << "user" << 0 << "LocalUserAudit" << quint64(32) << 1 << "none" << false << false
                                  << QStringList{"LocalUserAuditModule: LocalUserAudit 32 1"}
                                  << QStringList{"Read user audit settings"};
    row("user node update") << "user" << 0 << "LocalUserAudit" << quint64(64) << 0 << "valid" << true << false
                            << QStringList{"LocalUserAuditModule: LocalUserAudit 64 0"}
                            << QStringList{"Update user audit settings"};
    // Data marked not valid drops the settings and never updates them.
    row("user node, not valid") << "user" << 0 << "LocalUserAudit" << quint64(64) << 0 << "invalid" << true << false
                                << QStringList{"LocalUserAuditModule: LocalUserAudit 64 0"}
                                << QStringList{"Remove user audit settings"};
    // Without data nothing starts here, where a list item would start a removal. The same holds
    // for data of another class in the next row.
    row("user node, no data") << "user" << 0 << "LocalUserAudit" << quint64(64) << 0 << "none" << true << false
                              << QStringList{"LocalUserAuditModule: LocalUserAudit 64 0"} << QStringList();
    row("user node, other data") << "user" << 0 << "LocalUserAudit" << quint64(64) << 0 << "other" << true << false
                                 << QStringList{"LocalUserAuditModule: LocalUserAudit 64 0"} << QStringList();
    row("group removed") << "group" << 0 << "LocalGroup" << quint64(128) << 0 << "none" << true << false
                         << QStringList{"LocalGroupAuditModule: LocalGroup 128 0"}
                         << QStringList{"Remove group audit settings"};
    row("group node update") << "group" << 0 << "LocalGroupAudit" << quint64(64) << 0 << "valid" << true << false
                             << QStringList{"LocalGroupAuditModule: LocalGroupAudit 64 0"}
                             << QStringList{"Update group audit settings"};
    row("group node, not valid") << "group" << 0 << "LocalGroupAudit" << quint64(64) << 0 << "invalid" << true << false
                                 << QStringList{"LocalGroupAuditModule: LocalGroupAudit 64 0"}
                                 << QStringList{"Remove group audit settings"};
    row("group node read") << "group" << 0 << "LocalGroupAudit" << quint64(32) << 0 << "none" << true << false
                           << QStringList{"LocalGroupAuditModule: LocalGroupAudit 32 0"}
                           << QStringList{"Read group audit settings"};
    // Each module handles its own kind only.
    row("user node to the group module") << "group" << 0 << "LocalUserAudit" << quint64(64) << 0 << "valid" << true
                                         << false << QStringList{"LocalGroupAuditModule: LocalUserAudit 64 0"}
                                         << QStringList();
    row("user page") << "user" << 1 << "LocalUserAudit" << quint64(64) << 0 << "valid" << true << false
                     << QStringList{"LocalUserAuditModule: LocalUserAudit 64 0"} << QStringList();
}

void tst_LocalAuditModules::dispatch()
{
    QFETCH(QString, module);
    QFETCH(int, contextType);
    QFETCH(QString, type);
    QFETCH(quint64, code);
    QFETCH(int, flag);
    QFETCH(QString, data);
    QFETCH(bool, defaultRead);
    QFETCH(bool, paranoid);

    // The row "user node to the group module" needs a node that belongs to the user module. So
    // module "group" with a type starting with "LocalUser" builds its context from the user
    // module, while performOperation below still goes to the group module.
    Module *target = module == QLatin1String("group") && type.startsWith(QLatin1String("LocalUser"))
                         ? static_cast<Module *>(m_userModule)
                         : this->module(module);
    ContextOperation *operationContext = context(target, contextType, type);
    QVERIFY(operationContext);
    // The node takes the new object over; nothing here deletes it, and cleanup sets the node's
    // data back to null.
    if (defaultRead)
        m_auditModule->defaultElement()->setElementData(new AuditElementData(QStringLiteral("root")));
    for (Module *each : {static_cast<Module *>(m_auditModule), static_cast<Module *>(m_userModule),
                         static_cast<Module *>(m_groupModule)})
        each->setData("paranoid", paranoid);

    // Both data objects live on the stack and end with this function, before cleanup waits for the
    // tasks. A started task must therefore not rely on the given pointer later on.
    AuditElementData audit(QStringLiteral("alice"));
    audit.setValid(data != QLatin1String("invalid"));
    ElementData other(QStringLiteral("alice"));
    ElementData *given = nullptr;
    if (data == QLatin1String("valid") || data == QLatin1String("invalid"))
        given = &audit;
    else if (data == QLatin1String("other"))
        given = &other;
    // Both lists are compared right after the call, with no wait between. The requests and the
    // task starts have to be announced before performOperation returns.
    this->module(module)->performOperation(operationContext, code, given, flag);
    QTEST(m_requests, "requests");
    QTEST(m_tasks, "tasks");
}

void tst_LocalAuditModules::auditNodeOnEveryAttach_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("user") << "user"
                          << "LocalUserAudit"
                          << "User audit settings: alice";
    QTest::newRow("group") << "group"
                           << "LocalGroupAudit"
                           << "Group audit settings: auditors";
}

// Attaches twice to the same object, then looks at the first of the two nodes: its type, its
// texts, its module and its page. At the end the module is given an object of the other kind.
void tst_LocalAuditModules::auditNodeOnEveryAttach()
{
    QFETCH(QString, module);
    QFETCH(QString, type);
    OrdinaryElement *objectNode = module == QLatin1String("user") ? m_userNode.get() : m_groupNode.get();
    Module *target = this->module(module);
    target->performOperation(objectNode, Operation::AttachSupplement, nullptr, 0);
    target->performOperation(objectNode, Operation::AttachSupplement, nullptr, 0);
    // One node each time, with the base told each time, and no task.
    QCOMPARE(objectNode->childNodes().size(), 2);
    QCOMPARE(m_requests.size(), 2);
    QVERIFY(m_tasks.isEmpty());
    auto *node = qobject_cast<Element *>(objectNode->childNodes().first());
    QVERIFY(node);
    QCOMPARE(node->operationType(), type);
    // The title is the object's name, which the caption uses, while the tree shows the fixed text
    // "Audit" for each such node.
    QCOMPARE(node->title(), objectNode->title());
    QTEST(node->caption(), "caption");
    QCOMPARE(node->module(), target);
    QCOMPARE(node->data(0, Qt::DisplayRole).toString(), QStringLiteral("Audit"));
    QCOMPARE(node->data(0, Qt::ToolTipRole).toString(), QStringLiteral("Audit"));
    // Its page is the module's.
    QCOMPARE(node->elementWidget(ViewEditRole), target->elementWidget(type));
    QVERIFY(node->elementWidget(ViewEditRole));
    // The other kind's object gets nothing from this module.
    OrdinaryElement *otherNode = module == QLatin1String("user") ? m_groupNode.get() : m_userNode.get();
    target->performOperation(otherNode, Operation::AttachSupplement, nullptr, 0);
    QVERIFY(otherNode->childNodes().isEmpty());
}

void tst_LocalAuditModules::auditNodeIsDropped_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("user") << "user";
    QTest::newRow("group") << "group";
}

void tst_LocalAuditModules::auditNodeIsDropped()
{
    QFETCH(QString, module);
    OrdinaryElement *objectNode = module == QLatin1String("user") ? m_userNode.get() : m_groupNode.get();
    Module *target = this->module(module);
    target->performOperation(objectNode, Operation::AttachSupplement, nullptr, 0);
    // The QPointer lets the last check see the deletion. value(0) gives null when there is no
    // child, so a missing node is reported by QVERIFY instead of ending the program.
    QPointer<Element> node = qobject_cast<Element *>(objectNode->childNodes().value(0));
    QVERIFY(node);
    // The attach above was announced to the base. Without this the check for "no base call" would
    // find that earlier request.
    m_requests.clear();
    target->performOperation(node, Operation::DropSupplement, nullptr, 0);
    // Out of the tree at once, deleted afterwards, and no base call.
    QVERIFY(objectNode->childNodes().isEmpty());
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_tasks.isEmpty());
    // The node is only scheduled for deletion, and no event loop runs here to carry that out. The
    // call delivers the pending deletions of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!node);
}

QTEST_MAIN(tst_LocalAuditModules)
#include "tst_localauditmodules.moc"
