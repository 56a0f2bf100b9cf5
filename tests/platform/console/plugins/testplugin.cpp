/*
 * Supplies the console with a plug-in of two modules for tests. TestSettingModule looks up each
 * operation in a table and starts the matching task, while TestUserModule hangs a node under each
 * user element it is asked to supplement and counts how often it attaches and drops one.
 * Operations that neither handles go to the base Module.
 */
#include "testplugin.h"

#include "contextoperation.h"
#include "element.h"
#include "elementwidget.h"
#include "taskobserver.h"
#include "testelements.h"
#include "testtasks.h"

ConsoleTestPlugin::ConsoleTestPlugin(QObject *parent)
    : Plugin(parent)
{
    m_securityAttributes = 1;
    setName(QStringLiteral("ConsoleTestPlugin"));
    setDescription(QStringLiteral("Test plug-in of the console"));
    appendModule(new TestSettingModule(this));
    appendModule(new TestUserModule(this));
}

// The elements and pages are added first and connected last, when both pages are in place.
TestSettingModule::TestSettingModule(QObject *parent)
    : Module(QStringLiteral("TestSettingModule"), parent)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), QStringLiteral("Test setting and items"));
    appendElement(new TestSettingElement(this));
    appendElement(new TestItemsElement(this));
    insertElementWidget(new TestSettingElementWidget(this));
    insertElementWidget(new TestItemElementWidget(this));
    connectElementWidgets();
}

// Finds the first row that matches context type, element type and code, and performs the task it
// makes. For example, Update on "TestSetting" in context type 0 makes a TestSettingUpdateTask with
// the data.
void TestSettingModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    struct Row
    {
        int contextType;
        const char *type;
        OperationType code;
        // A plain function pointer, so the lambdas in the table must not capture anything; all
        // they need comes in as arguments.
        AbstractTask *(*make)(ContextOperation *context, Module *module, ElementData *data);
    };
    static const Row rows[] = {
        {0, "TestSetting", Operation::ReadElement,
         [](ContextOperation *c, Module *, ElementData *) -> AbstractTask * {
             return new TestSettingReadTask(c->elementContext());
         }},
        {0, "TestSetting", Operation::Update,
         [](ContextOperation *c, Module *, ElementData *d) -> AbstractTask * {
             return new TestSettingUpdateTask(c->elementContext(), d);
         }},
        {0, "TestItems", Operation::ReadChildren,
         [](ContextOperation *c, Module *, ElementData *) -> AbstractTask * {
             return new TestItemsReadTask(c->elementContext());
         }},
        {1, "TestItem", Operation::Create,
         [](ContextOperation *, Module *m, ElementData *d) -> AbstractTask * {
             // Create is the one row with context type 1. Its task gets the container, looked up
             // by name, instead of the context's element.
             return new TestItemCreateTask(m->element(QStringLiteral("TestItems")), d);
         }},
        {0, "TestItem", Operation::Remove,
         [](ContextOperation *c, Module *, ElementData *) -> AbstractTask * {
             return new TestItemDeleteTask(c->elementContext());
         }},
        {0, "TestItems", Operation::Commit,
         [](ContextOperation *c, Module *, ElementData *) -> AbstractTask * {
             return new TestItemsCommitTask(c->elementContext());
         }},
    };
    for (const Row &row : rows) {
        if (context->contextType() == row.contextType && context->elementType() == QLatin1String(row.type)
            && code == row.code) {
            // The base is told before the task starts and gets no data; the data goes to the
            // task's maker alone.
            Module::performOperation(context, code, nullptr, flag);
            TaskObserver::instance(nullptr)->performTask(row.make(context, this, data));
            return;
        }
    }
    Module::performOperation(context, code, nullptr, flag);
}

TestUserModule::TestUserModule(QObject *parent)
    : Module(QStringLiteral("TestUserModule"), parent)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), QStringLiteral("Test node under every user"));
    // Dynamic properties, so the counts can be read by name through QObject without this class.
    setProperty("attachCount", 0);
    setProperty("dropCount", 0);
}

void TestUserModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    // Outside context type 0 the element is null, neither branch applies, and the base handles the
    // call.
    Element *element = context->contextType() == 0 ? context->elementContext() : nullptr;
    if (element && element->elementType() == QLatin1String("LocalUser") && code == Operation::AttachSupplement) {
        // Attaching goes on to the base call below, unlike dropping.
        element->append(new TestUserElement(this, element->title()));
        setProperty("attachCount", property("attachCount").toInt() + 1);
    } else if (element && element->elementType() == QLatin1String("TestUser") && code == Operation::DropSupplement) {
        setProperty("dropCount", property("dropCount").toInt() + 1);
        // The context's element is gone after this, so the function must return before the base
        // class could use it.
        delete element;
        return;
    }
    Module::performOperation(context, code, data, flag);
}
