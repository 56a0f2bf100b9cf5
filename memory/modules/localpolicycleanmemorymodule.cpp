/*
 * Ties the clean-memory policy to the console. The constructor names the parent module and level,
 * then supplies the policy element and a factory for its page. performOperation() adds no logic of
 * its own: it passes each operation with the rows table to perform(), and the table's two rows
 * name the tasks made for reading and for updating.
 */
#include "localpolicycleanmemorymodule.h"

#include "dispatch.h"
#include "localpolicycleanmemoryelement.h"
#include "localpolicycleanmemoryelementwidget.h"
#include "localpolicycleanmemoryreadtask.h"
#include "localpolicycleanmemoryupdatetask.h"
#include "plugin.h"

#include <memory>

using namespace Dispatch;

namespace {

// The operations on the policy element that start a task; everything else
// goes to the base alone.
const Row rows[] = {
    {ElementContext, "LocalPolicyCleanMemory", Operation::ReadElement, Step::Task,
     &makeTask<LocalPolicyCleanMemoryReadTask>},
    {ElementContext, "LocalPolicyCleanMemory", Operation::Update, Step::Task,
     &makeTask<LocalPolicyCleanMemoryUpdateTask>},
};

} // namespace

LocalPolicyCleanMemoryModule::LocalPolicyCleanMemoryModule(Plugin *plugin)
    : Module(moduleName(), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support memory clean policy"));

    appendElement(new LocalPolicyCleanMemoryElement(this, &Module::isAdministratorHierarchy));

    // The lambda captures this, so it must not be called once the module is gone.
    insertElementWidget([this] {
        return std::make_unique<LocalPolicyCleanMemoryElementWidget>(this, &Module::isAdministratorHierarchy);
    });
    connectElementWidgets();
}

QString LocalPolicyCleanMemoryModule::moduleName()
{
    // Built at the first call, which comes from the constructor's own base initializer; being
    // static, the function needs no finished object.
    static const QString name = QStringLiteral("LocalPolicyCleanMemoryModule");
    return name;
}

void LocalPolicyCleanMemoryModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                                    int flag)
{
    Setup setup(this);
    perform(rows, setup, context, code, data, flag);
}
