#include "localpolicycleanmemorymodule.h"

#include "localpolicycleanmemoryelement.h"
#include "localpolicycleanmemoryelementwidget.h"
#include "localpolicycleanmemoryreadtask.h"
#include "localpolicycleanmemoryupdatetask.h"
#include "plugin.h"
#include "taskobserver.h"

#include <algorithm>
#include <iterator>

namespace {

using TaskFactory = AbstractTask *(*)(Element *element, const ElementData *data);

struct DispatchRow {
    OperationType code;
    TaskFactory makeTask;
};

// The operations on the policy element that start a task; everything else
// goes to the base alone.
const DispatchRow dispatchTable[] = {
    {Operation::ReadElement,
     [](Element *element, const ElementData *) -> AbstractTask * {
         return new LocalPolicyCleanMemoryReadTask(element);
     }},
    {Operation::Update,
     [](Element *element, const ElementData *data) -> AbstractTask * {
         return new LocalPolicyCleanMemoryUpdateTask(element, data);
     }},
};

} // namespace

LocalPolicyCleanMemoryModule::LocalPolicyCleanMemoryModule(Plugin *plugin)
    : Module(moduleName(), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support memory clean policy"));

    appendElement(new LocalPolicyCleanMemoryElement(this, &Module::isAdministratorHierarchy));

    insertElementWidget(new LocalPolicyCleanMemoryElementWidget(this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

QString LocalPolicyCleanMemoryModule::moduleName()
{
    static const QString name = QStringLiteral("LocalPolicyCleanMemoryModule");
    return name;
}

void LocalPolicyCleanMemoryModule::performOperation(ContextOperation *context, OperationType code,
                                                    ElementData *data, int flag)
{
    AbstractTask *task = nullptr;
    if (context && context->contextType() == ContextOperation::ElementContextType
        && context->elementType() == LocalPolicyCleanMemoryElement::typeName()) {
        const auto row = std::find_if(std::begin(dispatchTable), std::end(dispatchTable),
                                      [code](const DispatchRow &r) { return r.code == code; });
        if (row != std::end(dispatchTable))
            task = row->makeTask(context->elementContext(), data);
    }

    Module::performOperation(context, code, nullptr, flag);

    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}
