/*
 * Serves the "Mac" node by turning its read and update requests into tasks. The constructor stores
 * the administrator answer, registers the service types and then adds the node and its page.
 * performOperation looks each request up in a two-row table, calls the base and then starts the
 * matching task, if there is one.
 */
#include "macmodule.h"

#include "dispatchtable.h"
#include "macelement.h"
#include "macelementwidget.h"
#include "macreadtask.h"
#include "macupdatetask.h"
#include "plugin.h"
#include "serviceinfo.h"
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

using DispatchTable::makeTask;

// Element contexts only.
const Row rows[] = {
    {ElementContext, "Mac", Operation::ReadElement, &makeTask<MacReadTask>},
    {ElementContext, "Mac", Operation::Update, &makeTask<MacUpdateTask>},
};

} // namespace

MacModule::MacModule(Plugin *plugin)
    : Module(QStringLiteral("MacModule"), plugin, false)
{
    setData(QStringLiteral("description"), tr("Mandatory access control"));
    // Asked once, at construction; isAdministratorHierarchy() reads it for
    // this module's node and page.
    setData(QStringLiteral("administrator"), Module::isAdministrator(*this));

    // The services' list travels in the element data and in its JSON form.
    Mac::ServiceInfo::registerTypes();

    appendElement(new MacElement(this, &Module::isAdministratorHierarchy));
    insertElementWidget(new MacElementWidget(this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

MacModule::~MacModule() = default;

// The base is called for every request, also for a null context, which matches no row.
void MacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    const Row *row = context ? DispatchTable::findRow(rows, context->contextType(), context->elementType(), code)
                             : nullptr;
    Element *element = context ? context->elementContext() : nullptr;
    Module::performOperation(context, code, nullptr, flag);
    // No MAC module is passed, since neither task takes one. makeTask gives MacUpdateTask the
    // element and the data, but MacReadTask only the element.
    if (row && row->makeTask && element)
        TaskObserver::instance(nullptr)->performTask(row->makeTask({element, data, nullptr}));
}
