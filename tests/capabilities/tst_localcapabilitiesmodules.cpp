// The capabilities modules: their dispatch tables (which request starts
// which task and what reaches the base), the removal request that code 64
// without valid capabilities becomes, and the "Capabilities" nodes they hang
// under the console's user nodes.

#include "capabilitiestestroot.h"

#include "capabilitiesicons.h"
#include "localcapabilitiesmodule.h"
#include "localcapabilitiesuserelement.h"
#include "localcapabilitiesuserselement.h"
#include "localusercapabilitieselement.h"
#include "localusercapabilitiesmodule.h"

#include "capabilitieselementdata.h"
#include "elementwidget.h"
#include "ordinaryelement.h"
#include "plugin.h"
#include "taskobserver.h"

#include <QtTest>

#include <memory>

// Drives two capabilities modules through performOperation and checks which tasks start and which
// requests their bases announce. The modules, the list and the user node are built once in
// initTestCase and shared by the cases, while list items and nodes are made fresh and collected in
// m_made. Two signal connections fill m_requests and m_tasks, which init empties before each case
// or data row. Tasks may outlast the call that starts them, so a case waits for TaskObserver to be
// idle before it compares, and cleanup waits again before it deletes elements.
class tst_LocalCapabilitiesModules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name and runs the cases in declaration order: initTestCase
    // once, init and cleanup around each case and each data row, and dispatch_data to fill the
    // table for dispatch.
    void initTestCase();
    void init();
    void cleanup();
    void constructed();
    void dispatch_data();
    void dispatch();
    void nodeUpdateGoesThroughTheList();
    void userNodeGetsANodeEachTime();
    void nodeIsDroppedWithoutTheBase();

private:
    // The context a case names: the list, a fresh item of it (user dave), the
    // console's user node, a fresh "Capabilities" node under it, or a page.
    ContextOperation *context(const QString &target);
    Element *freshNode();

    // Declared first, so it is built before the modules and destroyed after them: members go in
    // reverse order of declaration. For the same reason m_userNode goes before m_consoleUsers, the
    // module it was built with.
    CapabilitiesTestRoot m_root;
    std::unique_ptr<CapabilitiesIcons> m_icons;
    std::unique_ptr<Plugin> m_plugin;
    // Set once in initTestCase and never deleted by the test, which hands m_plugin to both
    // constructors.
    LocalCapabilitiesModule *m_module = nullptr;
    LocalUserCapabilitiesModule *m_userModule = nullptr;
    Element *m_list = nullptr;
    std::unique_ptr<Module> m_consoleUsers;
    std::unique_ptr<OrdinaryElement> m_userNode;
    // Elements for cleanup to delete. A QPointer turns null when its element is destroyed earlier,
    // so an element that a module has already deleted is not deleted twice.
    QList<QPointer<Element>> m_made;

    QStringList m_requests; // "<module> <code> <flag>", as the bases saw them
    QStringList m_tasks;
};

// The order matters: m_list comes out of the first module and is passed to the second. If a check
// fails here, Qt Test runs none of the cases, so they can use the pointers unchecked.
void tst_LocalCapabilitiesModules::initTestCase()
{
    QVERIFY(m_root.isValid());
    m_icons = std::make_unique<CapabilitiesIcons>();
    m_plugin = std::make_unique<Plugin>();
    m_module = new LocalCapabilitiesModule(m_plugin.get());
    // value(0) gives null for an empty list instead of asserting, so the next check can report it.
    m_list = m_module->elements().value(0);
    QVERIFY(m_list);
    m_userModule = new LocalUserCapabilitiesModule(m_list, m_plugin.get());
    // A plain Module under the name that m_userModule reports as its parent. The element built on
    // it gets the operation type "LocalUser", the same string the node page returns as its
    // secondElementType.
    m_consoleUsers = std::make_unique<Module>("LocalUserModule", nullptr);
    m_userNode = std::make_unique<OrdinaryElement>(m_consoleUsers.get(), &Module::isAdministrator);
    m_userNode->setOperationType("LocalUser");
    m_userNode->setTitle("dave");

    // The casts give both entries one type, which a braced list in a range-based for needs.
    for (Module *module : {static_cast<Module *>(m_module), static_cast<Module *>(m_userModule)}) {
        const QString name = module == m_module ? "list" : "user";
        // The name is captured by value because the loop's variable is gone by the time a signal
        // arrives.
        connect(module, &Module::operationRequested, this,
                [this, name](ContextOperation *, OperationType code, int flag) {
                    m_requests.append(QStringLiteral("%1 %2 %3").arg(name).arg(code).arg(flag));
                });
    }
    connect(TaskObserver::instance(), &TaskObserver::taskStarted, this,
            [this](const TaskDescription &description) { m_tasks.append(description.description); });
}

void tst_LocalCapabilitiesModules::init()
{
    m_requests.clear();
    m_tasks.clear();
}

// Runs after failed cases too. Waiting comes first, so that no task is still running when elements
// go. Pending deleteLater calls are then delivered by hand, which nulls their entries in m_made,
// and the loop deletes what is left; deleting null does nothing.
void tst_LocalCapabilitiesModules::cleanup()
{
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<Element> &made : qAsConst(m_made))
        delete made.data();
    m_made.clear();
}

// An unknown name gives null, which dispatch rejects. "item" and "node" build a new element on
// each call and register it in m_made, while the list, the user node and the pages are shared.
ContextOperation *tst_LocalCapabilitiesModules::context(const QString &target)
{
    if (target == "list")
        return m_list;
    if (target == "user")
        return m_userNode.get();
    if (target == "item") {
        auto *item = new LocalCapabilitiesUserElement(m_module, &Module::isAdministratorHierarchy);
        item->setTitle("dave");
        item->setElementData(new CapabilitiesElementData("dave"));
        m_list->append(item);
        m_made.append(item);
        return item;
    }
    if (target == "node")
        return freshNode();
    if (target == "item page")
        return m_module->elementWidget("LocalCapabilitiesUser");
    if (target == "node page")
        return m_userModule->elementWidget("LocalUserCapabilities");
    return nullptr;
}

// Builds the node directly instead of sending a request to m_userModule, so m_requests stays empty
// for the case. The title is "dave" whatever the user node is called; a case that needs another
// name sets it afterwards.
Element *tst_LocalCapabilitiesModules::freshNode()
{
    auto *node = new LocalUserCapabilitiesElement(m_userModule, &Module::isAdministratorHierarchy);
    node->setTitle("dave");
    m_userNode->append(node);
    m_made.append(node);
    return node;
}

void tst_LocalCapabilitiesModules::constructed()
{
    QCOMPARE(m_module->name(), QStringLiteral("LocalCapabilitiesModule"));
    QCOMPARE(m_module->parentModuleName(), QStringLiteral("LocalComputerModule"));
    QCOMPARE(m_module->level(), 2);
    QCOMPARE(m_module->getData("description").toString(), QStringLiteral("Support user capabilities"));
    QCOMPARE(m_module->elements().size(), 1);
    QVERIFY(qobject_cast<LocalCapabilitiesUsersElement *>(m_list));
    QCOMPARE(m_list->elementName(), QStringLiteral("LocalCapabilitiesUsers"));
    QCOMPARE(m_list->operationType(), QStringLiteral("LocalCapabilitiesUsers"));
    QCOMPARE(m_list->parentElementName(), QStringLiteral("LocalComputer"));
    QCOMPARE(m_list->title(), QStringLiteral("Capabilities"));
    QCOMPARE(m_list->caption(), QStringLiteral("Users with personal capabilities"));
    QVERIFY(m_list->accessPredicate() == &Module::isAdministratorHierarchy);
    QStringList pages;
    for (ElementWidget *page : m_module->elementWidgets())
        pages.append(page->metaObject()->className() + QStringLiteral(" ") + page->elementType());
    // The order counts: the checks below take the item's page from index 0 and the list's page
    // from index 1.
    QCOMPARE(pages, (QStringList{"LocalCapabilitiesUserElementWidget LocalCapabilitiesUser",
                                 "ElementsElementWidget LocalCapabilitiesUsers"}));
    // The list hands out its list page, an item its capabilities page.
    QCOMPARE(m_list->elementWidget(ViewEditRole), m_module->elementWidgets().at(1));
    QCOMPARE(context("item")->elementContext()->elementWidget(ViewEditRole), m_module->elementWidgets().at(0));
    // Nothing is created from the list.
    QCOMPARE(m_list->availableOperations(), Operation::ReadChildren);

    QCOMPARE(m_userModule->name(), QStringLiteral("LocalUserCapabilitiesModule"));
    QCOMPARE(m_userModule->parentModuleName(), QStringLiteral("LocalUserModule"));
    QCOMPARE(m_userModule->level(), 3);
    QCOMPARE(m_userModule->getData("description").toString(), QStringLiteral("Support user capabilities"));
    QVERIFY(m_userModule->elements().isEmpty());
    QCOMPARE(m_userModule->usersList(), m_list);
    ElementWidget *nodePage = m_userModule->elementWidget("LocalUserCapabilities");
    QVERIFY(nodePage);
    QCOMPARE(nodePage->metaObject()->className(), "LocalLocalCapabilitiesElementWidget");
    QCOMPARE(nodePage->secondElementType(), QStringLiteral("LocalUser"));
    QCOMPARE(freshNode()->elementWidget(ViewEditRole), nodePage);
}

// In the expected requests the last number is the flag. dispatch passes 1, so "list 64 1" is the
// caller's own request arriving at the base, while a line ending in 0 was raised by the module
// itself.
void tst_LocalCapabilitiesModules::dispatch_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qulonglong>("code");
    QTest::addColumn<QString>("data"); // none, valid, not valid, plain (another kind)
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QStringList>("requests");

    const QString read = "Read user capabilities";
    const QString update = "Update user capabilities";
    const QString remove = "Remove user capabilities";
    QTest::newRow("list read") << "list"
                               << "list" << 8ULL << "none" << QStringList{"Read user list with capabilities"}
                               << QStringList{"list 8 1"};
    QTest::newRow("item read") << "list"
                               << "item" << 32ULL << "none" << QStringList{read} << QStringList{"list 32 1"};
    QTest::newRow("item update") << "list"
                                 << "item" << 64ULL << "valid" << QStringList{update} << QStringList{"list 64 1"};
    // The removal request: the module's own code 128 (flag 0), then the
    // base with code 64.
    for (const char *data : {"not valid", "none", "plain"}) {
        // Each kind of data gives two rows, one per module. For "item update, none", code 64 with
        // flag 1 must record "list 128 0" before "list 64 1" and start only the removal task.
        QTest::addRow("item update, %s", data)
            << "list"
            << "item" << 64ULL << data << QStringList{remove} << QStringList{"list 128 0", "list 64 1"};
        QTest::addRow("node update, %s", data)
            << "user"
            << "node" << 64ULL << data << QStringList{remove} << QStringList{"user 128 0", "user 64 1"};
    }
    QTest::newRow("item remove") << "list"
                                 << "item" << 128ULL << "none" << QStringList{remove} << QStringList{"list 128 1"};
    QTest::newRow("item create") << "list"
                                 << "item" << 4ULL << "valid" << QStringList() << QStringList{"list 4 1"};
    // Valid data alone is not enough: with the list, a page or the user node as context, code 64
    // reaches the base but starts no task.
    QTest::newRow("list update") << "list"
                                 << "list" << 64ULL << "valid" << QStringList() << QStringList{"list 64 1"};
    QTest::newRow("item page update") << "list"
                                      << "item page" << 64ULL << "valid" << QStringList() << QStringList{"list 64 1"};

    QTest::newRow("user attached") << "user"
                                   << "user" << 1ULL << "none" << QStringList() << QStringList{"user 1 1"};
    // Code 128 on the user node itself starts the removal, unlike code 64 on the same node two
    // lines below.
    QTest::newRow("user removed") << "user"
                                  << "user" << 128ULL << "none" << QStringList{remove} << QStringList{"user 128 1"};
    QTest::newRow("user update") << "user"
                                 << "user" << 64ULL << "valid" << QStringList() << QStringList{"user 64 1"};
    // The one row that expects no request at all: the module handles this code without passing it
    // to the base.
    QTest::newRow("node dropped") << "user"
                                  << "node" << 2ULL << "none" << QStringList() << QStringList();
    QTest::newRow("node read") << "user"
                               << "node" << 32ULL << "none" << QStringList{read} << QStringList{"user 32 1"};
    QTest::newRow("node update") << "user"
                                 << "node" << 64ULL << "valid" << QStringList{update} << QStringList{"user 64 1"};
    QTest::newRow("node remove") << "user"
                                 << "node" << 128ULL << "none" << QStringList{remove} << QStringList{"user 128 1"};
    QTest::newRow("node page update") << "user"
                                      << "node page" << 64ULL << "valid" << QStringList() << QStringList{"user 64 1"};
}

// Runs one row: builds the context and the data, sends the code with flag 1, waits, then compares
// both records whole, so an extra, missing or reordered entry fails as well.
void tst_LocalCapabilitiesModules::dispatch()
{
    QFETCH(QString, module);
    QFETCH(QString, target);
    QFETCH(qulonglong, code);
    QFETCH(QString, data);
    QFETCH(QStringList, tasks);
    QFETCH(QStringList, requests);
    ContextOperation *on = context(target);
    QVERIFY(on);

    std::unique_ptr<ElementData> given;
    // A plain ElementData has a name but no capabilities, so the module has to tell the kind of
    // data apart, not just test for null.
    if (data == "plain")
        given = std::make_unique<ElementData>("dave");
    else if (data != "none") {
        auto capabilities = std::make_unique<CapabilitiesElementData>("dave");
        capabilities->setLinuxCapabilities(0x3000);
        // "valid" and "not valid" carry the same mask, so this flag alone decides between update
        // and removal.
        capabilities->setValid(data == "valid");
        given = std::move(capabilities);
    }
    Module *receiver = module == "list" ? static_cast<Module *>(m_module) : static_cast<Module *>(m_userModule);
    receiver->performOperation(on, code, given.get(), 1);
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));

    QCOMPARE(m_tasks, tasks);
    QCOMPARE(m_requests, requests);
    // The data stays the caller's, whatever the module made of it.
    if (given)
        QCOMPARE(given->name(), QStringLiteral("dave"));
}

// The request goes to the user module, but the result is looked for in the other module's list and
// in the database file.
void tst_LocalCapabilitiesModules::nodeUpdateGoesThroughTheList()
{
    // Saving erin's "Capabilities" node adds her to a list that was read,
    // without reading it again.
    m_list->setFetched(true);
    m_userNode->setTitle("erin");
    Element *node = freshNode();
    node->setTitle("erin");
    CapabilitiesElementData erin("erin");
    erin.setLinuxCapabilities(0x3000);
    erin.setVelcorCapabilities(0x1);
    m_userModule->performOperation(node, Operation::Update, &erin, 0);
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    // The user node is shared, so its title is put back before the first comparison: a failing
    // check returns at once and would leave "erin" to later cases.
    m_userNode->setTitle("dave");

    QCOMPARE(m_tasks, QStringList{"Update user capabilities"});
    Element *item = nullptr;
    for (TreeNode *child : m_list->childNodes()) {
        if (static_cast<Element *>(child)->title() == "erin")
            item = static_cast<Element *>(child);
    }
    QVERIFY(item);
    // The module made this item, so it is registered here for cleanup to remove it from the shared
    // list.
    m_made.append(item);
    QCOMPARE(item->elementType(), QStringLiteral("LocalCapabilitiesUser"));
    QCOMPARE(dynamic_cast<CapabilitiesElementData *>(item->elementData())->linuxCapabilities(), 0x3000ULL);
    // The file has the Velcor mask before the Linux one: 0x1 and 0x3000 give "erin:0x1:0x3000".
    // The newlines on both sides make it match a whole line, not part of one.
    QVERIFY(m_root.read(CapabilitiesTestRoot::databaseFile()).contains("\nerin:0x1:0x3000\n"));
}

void tst_LocalCapabilitiesModules::userNodeGetsANodeEachTime()
{
    // Counted, not assumed to be zero: the "user attached" row of dispatch adds a node that is not
    // in m_made and so stays under the shared user node.
    const int before = m_userNode->childNodes().size();
    m_userModule->performOperation(m_userNode.get(), Operation::AttachSupplement, nullptr, 0);
    m_userModule->performOperation(m_userNode.get(), Operation::AttachSupplement, nullptr, 0);
    // Two equal requests must give two nodes; an existing node does not stop another. The flag
    // passed is 0, hence "user 1 0" twice.
    QCOMPARE(m_userNode->childNodes().size(), before + 2);
    QCOMPARE(m_requests, (QStringList{"user 1 0", "user 1 0"}));
    QVERIFY(m_tasks.isEmpty());
    for (int i = before; i < before + 2; ++i) {
        auto *node = qobject_cast<LocalUserCapabilitiesElement *>(m_userNode->childNodes().at(i));
        QVERIFY(node);
        m_made.append(node);
        QCOMPARE(node->module(), m_userModule);
        QVERIFY(node->accessPredicate() == &Module::isAdministratorHierarchy);
        // The node's title is the user's name, which the caption uses, while the tree shows the
        // fixed text "Capabilities".
        QCOMPARE(node->title(), QStringLiteral("dave"));
        QCOMPARE(node->elementType(), QStringLiteral("LocalUserCapabilities"));
        QCOMPARE(node->data(0, Qt::DisplayRole).toString(), QStringLiteral("Capabilities"));
        QCOMPARE(node->data(0, Qt::ToolTipRole).toString(), QStringLiteral("Capabilities"));
        QCOMPARE(node->caption(), QStringLiteral("Capabilities local user: dave"));
    }
}

// The node must leave its parent during the call and be destroyed at the latest when deferred
// deletions are delivered. The QPointer shows this without touching a dead object, and the entry
// in m_made turns null with it.
void tst_LocalCapabilitiesModules::nodeIsDroppedWithoutTheBase()
{
    QPointer<Element> node = freshNode();
    m_userModule->performOperation(node.data(), Operation::DropSupplement, nullptr, 0);
    QVERIFY(!m_userNode->childNodes().contains(node.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(node.isNull());
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_tasks.isEmpty());
}

// Creates the application object before the test object, so the widgets and icons made in
// initTestCase have one. The moc include below is needed because the Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(tst_LocalCapabilitiesModules)
#include "tst_localcapabilitiesmodules.moc"
