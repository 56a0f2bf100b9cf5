#include "localmaccategoryelement.h"
#include "localmacilevelelement.h"
#include "localmaclevelelement.h"
#include "localmacmodule.h"
#include "localusermacelement.h"
#include "localusermacmodule.h"
#include "macicons.h"
#include "macmodule.h"
#include "mactestroot.h"

#include "abstracttask.h"
#include "elementwidget.h"
#include "ordinaryelement.h"
#include "plugin.h"
#include "taskobserver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>

namespace {

// A request as a module's base saw it.
struct Request
{
    // The module whose signal reported the request, which need not be the one the test called: a
    // label read also makes the MAC module report list reads.
    Module *module;
    // Not owned. dispatch() compares it by address, while listReads() asks it for its element and
    // so needs it alive.
    ContextOperation *context;
    OperationType code;
    int flag;
};

// An element context that carries a type but no element.
class NoElementContext : public ContextOperation
{
public:
    NoElementContext(Module *module, const QString &type)
        : ContextOperation(module, &Module::isAdministrator)
        , m_type(type)
    {
    }
    // Claims to be an element although none stands behind it, which gives labelIsDropped() a drop
    // request with nothing to drop.
    int contextType() const override { return ElementContextType; }
    QString elementType() const override { return m_type; }

private:
    QString m_type;
};

// The class of the object, as written in the code.
QString className(const AbstractTask &task)
{
    // The demangler sets this to 0 on success only.
    int status = 0;
    // With no buffer passed in, the demangler allocates the result with malloc, so it has to be
    // released with free and not with delete. On failure the pointer is null and the deleter is
    // not run.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(task).name(), nullptr, nullptr, &status), &std::free);
    // typeid on the reference gives the class of the actual task, not AbstractTask. If demangling
    // fails the raw name is returned, such as "11MacReadTask" for MacReadTask, and the comparison
    // with the expected class fails with a name that can still be read.
    return status == 0 ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(task).name());
}

// The node's type and address: which node it is, readable in a failure.
QString nodeName(const Element *element)
{
    // A task without an element is recorded as "none", which differs from the empty list that
    // stands for no task at all.
    if (!element)
        return QStringLiteral("none");
    // The address is printed in base 16 without padding, and the 0x comes from the text: an
    // address of 4096 ends in "0x1000". Two nodes of the same type therefore never compare equal
    // while both exist.
    return QStringLiteral("%1 at 0x%2").arg(element->elementType()).arg(quintptr(element), 0, 16);
}

} // namespace

class tst_LocalMacModules : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dispatch_data();
    void dispatch();
    void createFromPageTargetsList_data();
    void createFromPageTargetsList();
    void userNodeGetsFreshLabel();
    void labelIsDropped();
    void listRefresh_data();
    void listRefresh();

private:
    Module *module(const QString &name) const;
    // The context of a request: a page (context type 1) of the module, or an
    // element (0) of that operation type, made anew for items and labels.
    ContextOperation *context(const QString &moduleName, int contextType, const QString &type);
    // Sends the request to the module and collects what it caused: the
    // requests the modules' bases saw and the tasks handed over, then lets
    // the tasks end.
    void perform(Module *target, ContextOperation *context, OperationType code, int flag,
                 const ElementData *data = nullptr);
    QStringList listReads() const;

    // Members are destroyed in reverse order, so the root outlives the plugin and its modules, and
    // the user node goes before the module it belongs to.
    MacTestRoot m_root;
    std::unique_ptr<MacIcons> m_icons;
    std::unique_ptr<Plugin> m_plugin;
    // The three modules are children of m_plugin and are deleted with it; these pointers must not
    // be deleted or used after that.
    LocalMacModule *m_macModule = nullptr;
    LocalUserMacModule *m_userMacModule = nullptr;
    MacModule *m_module = nullptr;
    // The console's user module and one of its user nodes.
    std::unique_ptr<Module> m_userModule;
    std::unique_ptr<OrdinaryElement> m_userNode;
    // Item nodes made for one case. A successful remove task deletes its
    // node, so they are only watched.
    QList<QPointer<Element>> m_items;

    QList<Request> m_requests;
    // Filled when a task starts, whereas the next two lists are filled together when a task is
    // accepted, so the same index in those two means the same task.
    QStringList m_tasks;
    QStringList m_taskClasses;
    QStringList m_taskTargets;
};

void tst_LocalMacModules::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(m_root.setMacEnabled(true));
    m_icons = std::make_unique<MacIcons>();
    m_plugin = std::make_unique<Plugin>();
    m_macModule = new LocalMacModule(m_plugin.get());
    // Takes the MAC module as an argument, so that one has to be made first.
    m_userMacModule = new LocalUserMacModule(m_macModule, m_plugin.get());
    m_module = new MacModule(m_plugin.get());

    // Has no plugin as parent, so module() does not find it. context() hands out its node directly
    // instead.
    m_userModule = std::make_unique<Module>("LocalUserModule", nullptr);
    m_userNode = std::make_unique<OrdinaryElement>(m_userModule.get(), &Module::isAdministrator);
    m_userNode->setOperationType("LocalUser");
    // The attached labels are expected to take over this title.
    m_userNode->setTitle("alice");

    // The casts give the list one common pointer type. The user module is watched as well, so a
    // request that ended up there would show as an extra entry.
    for (Module *each : {static_cast<Module *>(m_macModule), static_cast<Module *>(m_userMacModule),
                         static_cast<Module *>(m_module), m_userModule.get()}) {
        connect(each, &Module::operationRequested, this,
                [this, each](ContextOperation *context, OperationType code, int flag) {
                    m_requests.append({each, context, code, flag});
                });
    }
    connect(TaskObserver::instance(), &TaskObserver::taskStarted, this,
            [this](const TaskDescription &description) { m_tasks.append(description.description); });
    // Looked at before the task starts: its class and its element.
    connect(TaskObserver::instance(), &TaskObserver::taskAccepted, this, [this](const AbstractTask *task) {
        m_taskClasses.append(className(*task));
        m_taskTargets.append(nodeName(task->element()));
    });
}

// Runs before every data row, not just once per test function. listRefresh() changes the same
// settings for its rows, and without this reset they would leak into whatever runs next.
void tst_LocalMacModules::init()
{
    // The lists count as read and the module is not paranoid, so that a
    // label read starts only its own task.
    for (Element *list : {m_macModule->categories(), m_macModule->levels(), m_macModule->iLevels()})
        list->setFetched(true);
    m_userMacModule->setData("paranoid", false);
    m_requests.clear();
    m_tasks.clear();
    m_taskClasses.clear();
    m_taskTargets.clear();
}

void tst_LocalMacModules::cleanup()
{
    // The wait comes first because the nodes below may still be in use by a task. If it times out,
    // QVERIFY leaves the function and nothing is deleted.
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    // A node that a remove task has already deleted reads as null here, and deleting null does
    // nothing.
    for (const QPointer<Element> &item : qAsConst(m_items))
        delete item.data();
    m_items.clear();
    // Removes the labels attached to the shared user node. The tests that attach labels count its
    // children from zero.
    m_userNode->clearDelete();
}

// Searches the plugin's children, nested ones included, and returns the first with that name, or
// null if there is none.
Module *tst_LocalMacModules::module(const QString &name) const
{
    for (Module *each : m_plugin->findChildren<Module *>()) {
        if (each->name() == name)
            return each;
    }
    return nullptr;
}

// Returns the module's own page, the shared user node, a new item node, or the module's existing
// element, in that order of checks. The result is null if the module is not found; callers check
// for it.
ContextOperation *tst_LocalMacModules::context(const QString &moduleName, int contextType, const QString &type)
{
    Module *owner = module(moduleName);
    if (!owner)
        return nullptr;
    if (contextType == ContextOperation::ElementWidgetContextType)
        return owner->elementWidget(type);
    // The user node belongs to the console's user module, yet the request for it goes to the MAC
    // label module.
    if (type == "LocalUser")
        return m_userNode.get();

    Element *item = nullptr;
    if (type == "LocalMacCategory")
        item = new LocalMacCategoryElement(owner, &Module::isAdministrator);
    else if (type == "LocalMacLevel")
        item = new LocalMacLevelElement(owner, &Module::isAdministrator);
    else if (type == "LocalMacILevel")
        item = new LocalMacILevelElement(owner, &Module::isAdministrator);
    else if (type == "LocalUserMac")
        item = new LocalUserMacElement(owner, &Module::isAdministratorHierarchy);
    // Types not built above, such as "LocalMacCategories" or "Mac", exist once in the module. They
    // are used as they are and not added to m_items, so cleanup() leaves them alone.
    if (!item)
        return owner->element(type);
    // The item holds 5 and "Secret", while dispatch() sends 6 and "TopSecret", so an update has
    // something to change.
    auto *data = new MacElementData;
    data->setValue(5);
    data->setSynonym("Secret");
    data->setName("5");
    item->setElementData(data);
    // A label is titled with its user's name, the other items with their number.
    item->setTitle(type == "LocalUserMac" ? "alice" : "5");
    // The node is not placed under any list here, so cleanup() relies on this entry to delete it.
    m_items.append(item);
    return item;
}

void tst_LocalMacModules::perform(Module *target, ContextOperation *context, OperationType code, int flag,
                                  const ElementData *data)
{
    // The caller keeps the data; the tasks copy it.
    std::unique_ptr<ElementData> copy(data ? data->clone() : nullptr);
    // A successful update of the "Mac" node offers a reboot: decline it.
    QTimer decline;
    // A modal box runs its own event loop, in which this timer still fires, so the box can be
    // answered while the call that opened it is blocked.
    connect(&decline, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::No)->click();
    });
    // The timer repeats every 10 ms until perform() returns, so it does not matter when the box
    // appears, be it during the call or during the wait.
    decline.start(10);
    // The copy is null when the caller gave no data, and it stays alive until the wait below has
    // ended.
    target->performOperation(context, code, copy.get(), flag);
    // A timeout here marks the test as failed but returns only from this helper; the calling test
    // goes on to its own checks.
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
}

// Picks the list reads out of all recorded requests, in the order they were reported. A read of
// the categories with flag 1 becomes "LocalMacCategories/1"; a request without an element shows as
// "?".
QStringList tst_LocalMacModules::listReads() const
{
    QStringList reads;
    for (const Request &request : m_requests) {
        if (request.module == m_macModule && request.code == Operation::ReadChildren) {
            Element *list = request.context->elementContext();
            reads << QString("%1/%2").arg(list ? list->elementType() : QString("?")).arg(request.flag);
        }
    }
    return reads;
}

void tst_LocalMacModules::dispatch_data()
{
    QTest::addColumn<QString>("moduleName");
    QTest::addColumn<int>("contextType");
    QTest::addColumn<QString>("type");
    QTest::addColumn<quint64>("code");
    // The task handed over: its description, its class and the element it
    // works on ("context": the request's own element, else the list of that
    // type); all empty: the base only. Descriptions alone cannot tell the
    // integrity level list's read from the read of one level.
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("taskClass");
    QTest::addColumn<QString>("target");

    const int element = ContextOperation::ElementContextType;
    const int page = ContextOperation::ElementWidgetContextType;
    const QString mac("LocalMacModule");
    const QString user("LocalUserMacModule");
    const QString macModule("MacModule");
    const QString own("context");

    QTest::newRow("category page, create") << mac << page << "LocalMacCategory" << quint64(4) << "Create MAC category"
                                           << "LocalMacCategoryCreateTask"
                                           << "LocalMacCategories";
    QTest::newRow("level page, create") << mac << page << "LocalMacLevel" << quint64(4) << "Create MAC level"
                                        << "LocalMacLevelCreateTask"
                                        << "LocalMacLevels";
    QTest::newRow("integrity level page, create") << mac << page << "LocalMacILevel" << quint64(4) << ""
                                                  << ""
                                                  << "";
    QTest::newRow("category page, update") << mac << page << "LocalMacCategory" << quint64(64) << ""
                                           << ""
                                           << "";
    QTest::newRow("categories, read") << mac << element << "LocalMacCategories" << quint64(8) << "Read MAC categories"
                                      << "LocalMacCategoriesReadTask" << own;
    QTest::newRow("category, read") << mac << element << "LocalMacCategory" << quint64(32) << "Read MAC category"
                                    << "LocalMacCategoryReadTask" << own;
    QTest::newRow("category, update") << mac << element << "LocalMacCategory" << quint64(64) << "Update MAC category"
                                      << "LocalMacCategoryUpdateTask" << own;
    QTest::newRow("category, remove") << mac << element << "LocalMacCategory" << quint64(128) << "Remove MAC category"
                                      << "LocalMacCategoryDeleteTask" << own;
    QTest::newRow("category, create") << mac << element << "LocalMacCategory" << quint64(4) << ""
                                      << ""
                                      << "";
    QTest::newRow("levels, read") << mac << element << "LocalMacLevels" << quint64(8) << "Read MAC levels"
                                  << "LocalMacLevelsReadTask" << own;
    QTest::newRow("level, read") << mac << element << "LocalMacLevel" << quint64(32) << "Read MAC level"
                                 << "LocalMacLevelReadTask" << own;
    QTest::newRow("level, update") << mac << element << "LocalMacLevel" << quint64(64) << "Update MAC Level"
                                   << "LocalMacLevelUpdateTask" << own;
    QTest::newRow("level, remove") << mac << element << "LocalMacLevel" << quint64(128) << "Remove MAC level"
                                   << "LocalMacLevelDeleteTask" << own;
    QTest::newRow("integrity levels, read") << mac << element << "LocalMacILevels" << quint64(8) << "Read MIC levels"
                                            << "LocalMacILevelsReadTask" << own;
    QTest::newRow("integrity level, read") << mac << element << "LocalMacILevel" << quint64(32) << "Read MIC levels"
                                           << "LocalMacILevelReadTask" << own;
    QTest::newRow("integrity level, update") << mac << element << "LocalMacILevel" << quint64(64) << ""
                                             << ""
                                             << "";
    QTest::newRow("integrity level, remove") << mac << element << "LocalMacILevel" << quint64(128) << ""
                                             << ""
                                             << "";
    QTest::newRow("categories, read one") << mac << element << "LocalMacCategories" << quint64(32) << ""
                                          << ""
                                          << "";
    QTest::newRow("MAC node, read") << mac << element << "LocalMac" << quint64(32) << ""
                                    << ""
                                    << "";

    QTest::newRow("user removed") << user << element << "LocalUser" << quint64(128) << "Remove user MAC label"
                                  << "LocalUserMacDeleteTask" << own;
    QTest::newRow("user updated") << user << element << "LocalUser" << quint64(64) << ""
                                  << ""
                                  << "";
    QTest::newRow("label, read") << user << element << "LocalUserMac" << quint64(32) << "Read user MAC label"
                                 << "LocalUserMacReadTask" << own;
    QTest::newRow("label, update") << user << element << "LocalUserMac" << quint64(64) << "Update user MAC label"
                                   << "LocalUserMacUpdateTask" << own;
    QTest::newRow("label, remove") << user << element << "LocalUserMac" << quint64(128) << ""
                                   << ""
                                   << "";
    QTest::newRow("label page, update") << user << page << "LocalUserMac" << quint64(64) << ""
                                        << ""
                                        << "";

    QTest::newRow("Mac, read") << macModule << element << "Mac" << quint64(32) << "MAC read"
                               << "MacReadTask" << own;
    QTest::newRow("Mac, update") << macModule << element << "Mac" << quint64(64) << "MAC update"
                                 << "MacUpdateTask" << own;
    QTest::newRow("Mac, remove") << macModule << element << "Mac" << quint64(128) << ""
                                 << ""
                                 << "";
    QTest::newRow("Mac page, update") << macModule << page << "Mac" << quint64(64) << ""
                                      << ""
                                      << "";
}

void tst_LocalMacModules::dispatch()
{
    QFETCH(QString, moduleName);
    QFETCH(int, contextType);
    QFETCH(QString, type);
    QFETCH(quint64, code);
    QFETCH(QString, task);
    QFETCH(QString, taskClass);
    QFETCH(QString, target);

    Module *targetModule = module(moduleName);
    QVERIFY(targetModule);
    ContextOperation *request = context(moduleName, contextType, type);
    QVERIFY2(request, qPrintable(type));
    // Makes sure the helper delivered the kind of context the row names before anything is
    // concluded from the result.
    QCOMPARE(request->contextType(), contextType);
    QCOMPARE(request->elementType(), type);
    Element *expectedTarget = nullptr;
    if (target == "context")
        expectedTarget = request->elementContext();
    else if (!target.isEmpty())
        expectedTarget = targetModule->element(target);
    // A misspelt or unknown target name gives null, which would otherwise look the same as a row
    // that expects no task.
    QVERIFY(target.isEmpty() || expectedTarget);

    MacElementData data;
    data.setValue(6);
    data.setSynonym("TopSecret");
    perform(targetModule, request, code, 0, &data);

    // An empty column becomes an empty list, so rows for the base only fail as soon as any task
    // starts.
    QCOMPARE(m_tasks, task.isEmpty() ? QStringList() : QStringList{task});
    QCOMPARE(m_taskClasses, taskClass.isEmpty() ? QStringList() : QStringList{taskClass});
    QCOMPARE(m_taskTargets, expectedTarget ? QStringList{nodeName(expectedTarget)} : QStringList());
    // The base saw the request once, with its context, code and flag.
    QCOMPARE(m_requests.size(), 1);
    QCOMPARE(m_requests.first().module, targetModule);
    QCOMPARE(m_requests.first().context, request);
    QCOMPARE(m_requests.first().code, code);
    QCOMPARE(m_requests.first().flag, 0);
}

void tst_LocalMacModules::createFromPageTargetsList_data()
{
    QTest::addColumn<QString>("pageType");
    QTest::addColumn<QString>("listType");

    QTest::newRow("category") << "LocalMacCategory"
                              << "LocalMacCategories";
    QTest::newRow("level") << "LocalMacLevel"
                           << "LocalMacLevels";
}

void tst_LocalMacModules::createFromPageTargetsList()
{
    QFETCH(QString, pageType);
    QFETCH(QString, listType);

    // The page's own element may be anything; the task works on the list.
    ElementWidget *page = m_macModule->elementWidget(pageType);
    QVERIFY(page);
    Element *list = m_macModule->element(listType);
    QVERIFY(list);
    // The create rows of dispatch() work on these same lists, so nodes left from there are removed
    // first. The count of one below depends on it.
    list->clearDelete();

    MacElementData data;
    data.setValue(7);
    // Gives each row its own synonym, such as "LocalMacCategorySeven".
    data.setSynonym(pageType + "Seven");
    perform(m_macModule, page, Operation::Create, 0, &data);

    // The new item was appended to the list (the module is not paranoid).
    QCOMPARE(m_tasks.size(), 1);
    QCOMPARE(list->childNodes().size(), 1);
    auto *item = qobject_cast<Element *>(list->childNodes().first());
    QVERIFY(item);
    // The value 7 sent with the request comes back as the title of the new node.
    QCOMPARE(item->title(), QString("7"));
    // The list belongs to the shared module, so it is left empty for later cases.
    list->clearDelete();
}

// Attaches twice to show that an existing label is neither reused nor replaced.
void tst_LocalMacModules::userNodeGetsFreshLabel()
{
    perform(m_userMacModule, m_userNode.get(), Operation::AttachSupplement, 0);
    perform(m_userMacModule, m_userNode.get(), Operation::AttachSupplement, 0);

    // Each code 1 adds a new label node, titled like the user node.
    QCOMPARE(m_userNode->childNodes().size(), 2);
    QVERIFY(m_userNode->childNodes().at(0) != m_userNode->childNodes().at(1));
    for (TreeNode *child : m_userNode->childNodes()) {
        auto *label = qobject_cast<LocalUserMacElement *>(child);
        QVERIFY(label);
        QCOMPARE(label->title(), QString("alice"));
        QCOMPARE(label->elementType(), QString("LocalUserMac"));
        // The label belongs to the MAC label module although its parent node belongs to the user
        // module, and its access check differs from the user node's.
        QCOMPARE(label->module(), m_userMacModule);
        QVERIFY(label->accessPredicate() == &Module::isAdministratorHierarchy);
    }
    // Attaching only adds the node; it does not read the label. The base sees both requests,
    // unlike a drop.
    QVERIFY(m_tasks.isEmpty());
    QCOMPARE(m_requests.size(), 2);
    for (const Request &request : qAsConst(m_requests)) {
        QCOMPARE(request.module, m_userMacModule);
        QCOMPARE(request.context, m_userNode.get());
        QCOMPARE(request.code, Operation::AttachSupplement);
    }
}

void tst_LocalMacModules::labelIsDropped()
{
    perform(m_userMacModule, m_userNode.get(), Operation::AttachSupplement, 0);
    QCOMPARE(m_userNode->childNodes().size(), 1);
    // The guarded pointer turns null when the node is deleted, which is how the deletion is
    // observed below.
    QPointer<Element> label = qobject_cast<Element *>(m_userNode->childNodes().first());
    QVERIFY(label);
    // Forgets the attach request, so that the empty list below speaks for the drop alone.
    m_requests.clear();

    perform(m_userMacModule, label.data(), Operation::DropSupplement, 0);
    // Out of the tree at once, deleted once the call has returned.
    QVERIFY(m_userNode->childNodes().isEmpty());
    // A deferred deletion happens only when its event is delivered. Sending it here does that
    // without going back to the main event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(label.isNull());
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_tasks.isEmpty());

    // With no label to drop the request still stays away from the base.
    NoElementContext nothing(m_userMacModule, "LocalUserMac");
    perform(m_userMacModule, &nothing, Operation::DropSupplement, 0);
    QVERIFY(m_requests.isEmpty());
    QVERIFY(m_tasks.isEmpty());
}

void tst_LocalMacModules::listRefresh_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("reads");
    // The list reads all reads caused, as type/flag, in order.
    QTest::addColumn<QStringList>("listReads");

    // The expected order is categories, integrity levels, levels, and each list read carries flag
    // 1 whatever the label read carried.
    const QStringList all{"LocalMacCategories/1", "LocalMacILevels/1", "LocalMacLevels/1"};
    // Lists never read and a paranoid module would each call for a refresh, yet the set flag
    // suppresses it for both label reads.
    QTest::newRow("flag set: lists untouched") << 1 << false << true << 2 << QStringList();
    QTest::newRow("read lists, not paranoid") << 0 << true << false << 2 << QStringList();
    // Two label reads give three list reads each, six entries in all, even though the lists
    // already count as read.
    QTest::newRow("paranoid: every time") << 0 << true << true << 2 << all + all;
    // One label read is enough here: each of the three lists is read once.
    QTest::newRow("lists never read") << 0 << false << false << 1 << all;
}

void tst_LocalMacModules::listRefresh()
{
    QFETCH(int, flag);
    QFETCH(bool, fetched);
    QFETCH(bool, paranoid);
    QFETCH(int, reads);
    QFETCH(QStringList, listReads);

    // Replaces what init() has set, so it has to come before the first request.
    for (Element *list : {m_macModule->categories(), m_macModule->levels(), m_macModule->iLevels()})
        list->setFetched(fetched);
    m_userMacModule->setData("paranoid", paranoid);
    // The same label node serves all reads of a row, so a second read differs from the first only
    // in the state the first one left.
    ContextOperation *label = context("LocalUserMacModule", ContextOperation::ElementContextType, "LocalUserMac");
    QVERIFY(label);

    QStringList labelReads;
    for (int i = 0; i < reads; ++i) {
        perform(m_userMacModule, label, Operation::ReadElement, flag);
        labelReads << "Read user MAC label";
    }
    // The fetched column hides the method of the same name, hence the explicit this.
    QCOMPARE(this->listReads(), listReads);
    // The label is read every time, after the lists it shows.
    QCOMPARE(m_tasks.filter("Read user MAC label"), labelReads);
    // With list reads expected, the label task must be the last one started, because the label is
    // read after them.
    if (!listReads.isEmpty())
        QCOMPARE(m_tasks.last(), QString("Read user MAC label"));
}

// The pages and the message box are widgets, so this needs the main function that creates a
// QApplication.
QTEST_MAIN(tst_LocalMacModules)
#include "tst_localmacmodules.moc"
