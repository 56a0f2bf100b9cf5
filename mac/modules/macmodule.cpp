#include "macmodule.h"

#include "dispatchtable.h"
#include "macelement.h"
#include "plugin.h"
#include "taskobserver.h"

namespace {

struct Row
{
    int contextType;
    const char *type;
    OperationType code;
    DispatchTable::TaskMaker makeTask;
};

constexpr int ElementContext = ContextOperation::ElementContextType;

// Element contexts only. The tasks of the "Mac" node come with the service
// MAC modes; until then these rows only call the base:
// MacReadTask for code 32 and MacUpdateTask for code 64.
const Row rows[] = {
    {ElementContext, "Mac", Operation::ReadElement, nullptr},
    {ElementContext, "Mac", Operation::Update, nullptr},
};

} // namespace

MacModule::MacModule(Plugin *plugin)
    : Module(QStringLiteral("MacModule"), plugin, false)
{
    setData(QStringLiteral("description"), tr("Mandatory access control"));
    // Asked once, at construction; isAdministratorHierarchy() reads it for
    // this module's node and page.
    setData(QStringLiteral("administrator"), Module::isAdministrator(*this));

    appendElement(new MacElement(this, &Module::isAdministratorHierarchy));
    // The page of the "Mac" node (MacElementWidget) comes with the MAC
    // editors; insert it here, before connecting the pages.
    connectElementWidgets();
}

MacModule::~MacModule() = default;

void MacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    const Row *row = context ? DispatchTable::findRow(rows, context->contextType(), context->elementType(), code)
                             : nullptr;
    Element *element = context ? context->elementContext() : nullptr;
    Module::performOperation(context, code, nullptr, flag);
    if (row && row->makeTask && element)
        TaskObserver::instance(nullptr)->performTask(row->makeTask({element, data, nullptr}));
}
