/*
 * Sends one request per test row through a dispatch table and compares its effects, in order, with
 * the expected list. rows() builds a TestModule and a context, then calls the module's
 * performOperation(), which fills a Setup and hands it to perform() with the table. The Setup's
 * callbacks, the task makers named in the table and a listener on operationRequested all append to
 * the shared `events` list. That list has to be cleared before the request and read only once the
 * task observer is idle.
 */
#include "dispatch.h"

#include "abstracttask.h"
#include "elementdata.h"
#include "module.h"
#include "ordinaryelement.h"
#include "taskobserver.h"

#include <QtTest>

#include <memory>

using namespace Dispatch;

namespace {

// What one request caused, in order: "base" for the base call, "remove" for a removal request the module got from the
// element, "prepare/<flag>", "attach", "drop", and "task:<name>(target,data,companion,list)".
QStringList events;

QString targetName(const Element *element)
{
    return element ? element->elementType() : QStringLiteral("none");
}

// A task that does nothing; its maker notes what it was given.
class NoteTask : public AbstractTask
{
public:
    NoteTask(Element *element, const ElementData *data)
        : AbstractTask(element, data)
    {
        setDescription(QStringLiteral("note"));
    }
    void run() override { setStatus(2); }
};

// The number gives each table entry a function of its own, so the log tells which row ran and
// which of its makers was used: the Item update row logs task 5 for the update and task 6 for the
// removal. The event is noted when the task is made, not when it runs.
template<int Name> AbstractTask *noteTask(const TaskArguments &arguments)
{
    events << QStringLiteral("task:%1(%2,%3,%4,%5)")
                  .arg(Name)
                  .arg(targetName(arguments.target))
                  .arg(arguments.data ? QStringLiteral("data") : QStringLiteral("none"))
                  .arg(arguments.companion ? arguments.companion->objectName() : QStringLiteral("none"))
                  .arg(targetName(arguments.list));
    return new NoteTask(arguments.target, arguments.data);
}

// Every row shape the modules use.
const Row rows[] = {
    {ElementContext, "Item", Operation::ReadElement, Step::Task, &noteTask<1>},
    {ElementContext, "Item", Operation::ReadChildren, Step::Task, &noteTask<2>, nullptr, ContextElement, true},
    {PageContext, "Item", Operation::Create, Step::Task, &noteTask<3>, nullptr, 1},
    {ElementContext, "Item", Operation::Commit, Step::Task, &noteTask<4>, nullptr, NoElement},
    {ElementContext, "Item", Operation::Update, Step::UpdateOrRemove, &noteTask<5>, &noteTask<6>},
    {ElementContext, "Plain", Operation::Update, Step::UpdateOrRemove, &noteTask<7>},
    {ElementContext, "Plain", Operation::Remove, Step::Task, &noteTask<8>},
    {ElementContext, "User", Operation::AttachSupplement, Step::AttachSupplement, nullptr},
    {ElementContext, "Item", Operation::DropSupplement, Step::DropSupplement, nullptr},
};

// Data with a flag of its own: "valid" asks for the update, "change" says
// that there is anything to store or drop at all.
class TestData : public ElementData
{
public:
    TestData(bool valid, bool change)
        : m_valid(valid)
        , m_change(change)
    {
    }
    ElementData *clone() const override { return new TestData(*this); }
    const bool m_valid;
    const bool m_change;
};

// dynamic_cast turns null into null, so a request without data counts as not taken and goes the
// removal way: the "no data" row expects task 6.
bool takesUpdate(const ElementData *data)
{
    const auto *test = dynamic_cast<const TestData *>(data);
    return test && test->m_valid;
}

bool asksForChange(const ElementData *data)
{
    const auto *test = dynamic_cast<const TestData *>(data);
    return test && test->m_change;
}

class TestModule : public Module
{
public:
    explicit TestModule(bool withAsks)
        : Module(QStringLiteral("TestModule"), nullptr, false)
        , m_withAsks(withAsks)
    {
        setObjectName(QStringLiteral("TestModule"));
        m_companion.setObjectName(QStringLiteral("companion"));
        // The order of these calls fixes the indexes: 0 is "First", 1 is "List". The create row
        // asks for index 1, so a dispatch that took the first element instead would log "First".
        appendElement(new OrdinaryElement(this, &Module::isAdministrator));
        elements().at(0)->setOperationType(QStringLiteral("First"));
        appendElement(new OrdinaryElement(this, &Module::isAdministrator));
        elements().at(1)->setOperationType(QStringLiteral("List"));
    }

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override
    {
        // An update may send a removal request for the same element back here before the first
        // call returns. Without this branch that request would go to the table again and match the
        // Plain removal row, which makes task 8 instead of noting "remove".
        if (code == Operation::Remove && context && context->elementType() == QLatin1String("Plain") && !data
            && flag == 0 && m_inUpdate) {
            events << QStringLiteral("remove");
            return;
        }
        Setup setup(this);
        setup.companion = &m_companion;
        setup.list = elements().at(1);
        setup.takesUpdate = &takesUpdate;
        // Left unset otherwise, so that those rows show takesUpdate() alone deciding between
        // update and removal.
        if (m_withAsks)
            setup.asksForChange = &asksForChange;
        setup.prepare = [](int flag) { events << QStringLiteral("prepare/%1").arg(flag); };
        setup.attachSupplement = [](Element *element) { events << "attach:" + targetName(element); };
        setup.dropSupplement = [](Element *element) { events << "drop:" + targetName(element); };
        // Set before perform() so that the nested removal request sees it. That call returns early
        // above and leaves the flag alone, so it holds until the whole update is dispatched.
        m_inUpdate = code == Operation::Update;
        perform(rows, setup, context, code, data, flag);
        m_inUpdate = false;
    }

private:
    Module m_companion{QStringLiteral("Companion"), nullptr, false};
    bool m_withAsks;
    bool m_inUpdate = false;
};

// A page context of the module (context type 1).
class PageContextOperation : public ContextOperation
{
public:
    PageContextOperation(Module *module, const QString &type)
        : ContextOperation(module, &Module::isAdministrator)
        , m_type(type)
    {
    }
    int contextType() const override { return ElementWidgetContextType; }
    QString elementType() const override { return m_type; }

private:
    QString m_type;
};

// An element context without an element.
class NoElementContext : public PageContextOperation
{
public:
    using PageContextOperation::PageContextOperation;
    // Claims to be an element context, so element rows match by type, yet the object is no
    // Element. Rows acting on the context element then have no target, while the NoElement row
    // still makes its task.
    int contextType() const override { return ElementContextType; }
};

} // namespace

class tst_Dispatch : public QObject
{
    Q_OBJECT
private slots:
    void rows_data();
    void rows();
};

void tst_Dispatch::rows_data()
{
    QTest::addColumn<QString>("context"); // "element", "page" or "none" (an element context without one)
    QTest::addColumn<QString>("type");
    QTest::addColumn<quint64>("code");
    QTest::addColumn<int>("data"); // 0 none, 1 valid, 2 not valid, 3 valid without change, 4 not valid without change
    QTest::addColumn<bool>("withAsks");
    QTest::addColumn<QStringList>("expected");

    // The first argument is the task number, the second the data: item.arg(1).arg("none") becomes
    // "task:1(Item,none,companion,List)".
    const QString item = QStringLiteral("task:%1(Item,%2,companion,List)");
    QTest::newRow("no row: the base alone")
        << "element"
        << "Item" << quint64(Operation::Remove) << 1 << false << QStringList{"base"};
    QTest::newRow("page context of an element row: the base alone")
        << "page"
        << "Item" << quint64(Operation::ReadElement) << 0 << false << QStringList{"base"};
    QTest::newRow("task on the context element")
        << "element"
        << "Item" << quint64(Operation::ReadElement) << 0 << false << QStringList{"base", item.arg(1).arg("none")};
    QTest::newRow("row without an element: the base alone")
        << "none"
        << "Item" << quint64(Operation::ReadElement) << 0 << false << QStringList{"base"};
    QTest::newRow("prepared task") << "element"
                                   << "Item" << quint64(Operation::ReadChildren) << 0 << false
                                   << QStringList{"base", "prepare/0", item.arg(2).arg("none")};
    // Index 1 is the "List" element, so target and list bear the same name here.
    QTest::newRow("page create on the module's element at index 1")
        << "page"
        << "Item" << quint64(Operation::Create) << 1 << false
        << QStringList{"base", "task:3(List,data,companion,List)"};
    QTest::newRow("task without an element") << "none"
                                             << "Item" << quint64(Operation::Commit) << 0 << false
                                             << QStringList{"base", "task:4(none,none,companion,List)"};
    QTest::newRow("update taken") << "element"
                                  << "Item" << quint64(Operation::Update) << 1 << false
                                  << QStringList{"base", item.arg(5).arg("data")};
    QTest::newRow("update not taken: the removal task")
        << "element"
        << "Item" << quint64(Operation::Update) << 2 << false << QStringList{"base", item.arg(6).arg("data")};
    QTest::newRow("no data: the removal task")
        << "element"
        << "Item" << quint64(Operation::Update) << 0 << false << QStringList{"base", item.arg(6).arg("none")};
    // Data 3 is valid, so takesUpdate() would choose task 5; the missing task shows that
    // asksForChange() overrules it.
    QTest::newRow("data asking for nothing: the base alone")
        << "element"
        << "Item" << quint64(Operation::Update) << 3 << true << QStringList{"base"};
    QTest::newRow("not valid, asking for nothing: the base alone")
        << "element"
        << "Item" << quint64(Operation::Update) << 4 << true << QStringList{"base"};
    // The Plain update row has no second maker, so neither task 7 nor a removal task is made: the
    // module gets a removal request for the same element, and the base follows it.
    QTest::newRow("not valid, without a removal task: the removal request first")
        << "element"
        << "Plain" << quint64(Operation::Update) << 2 << false << QStringList{"remove", "base"};
    QTest::newRow("attach, then the base")
        << "element"
        << "User" << quint64(Operation::AttachSupplement) << 0 << false << QStringList{"attach:User", "base"};
    QTest::newRow("drop without the base")
        << "element"
        << "Item" << quint64(Operation::DropSupplement) << 0 << false << QStringList{"drop:Item"};
    // The empty list means that dropSupplement was not called with null, which would log
    // "drop:none", and that the base was left out too.
    QTest::newRow("drop of none, still without the base")
        << "none"
        << "Item" << quint64(Operation::DropSupplement) << 0 << false << QStringList{};
}

void tst_Dispatch::rows()
{
    QFETCH(QString, context);
    QFETCH(QString, type);
    QFETCH(quint64, code);
    QFETCH(int, data);
    QFETCH(bool, withAsks);
    QFETCH(QStringList, expected);

    TestModule module(withAsks);
    // The module's signal stands for the base call: nothing else puts "base" in the log.
    connect(&module, &Module::operationRequested,
            [&](ContextOperation *, OperationType, int) { events << QStringLiteral("base"); });
    OrdinaryElement element(&module, &Module::isAdministrator);
    element.setOperationType(type);
    PageContextOperation page(&module, type);
    NoElementContext none(&module, type);
    ContextOperation *target = context == "element" ? static_cast<ContextOperation *>(&element)
                               : context == "page"  ? static_cast<ContextOperation *>(&page)
                                                    : static_cast<ContextOperation *>(&none);

    // 0 leaves the request null. Otherwise 1 and 3 are valid, 1 and 2 ask for a change: 3 becomes
    // TestData(true, false) and 4 TestData(false, false).
    std::unique_ptr<ElementData> request;
    if (data)
        request = std::make_unique<TestData>(data == 1 || data == 3, data <= 2);

    events.clear();
    module.performOperation(target, code, request.get(), 0);
    // The tasks were given pointers to elements that are destroyed when this function returns, so
    // it waits for them to end, for 10 seconds at most.
    QVERIFY(TaskObserver::instance()->waitForIdle(10000));
    QCOMPARE(events, expected);
}

QTEST_MAIN(tst_Dispatch)
#include "tst_dispatch.moc"
