#include "velcorlocalloginmodule.h"

#include "plugin.h"
#include "readvelcorlocalloginstate.h"
#include "taskobserver.h"
#include "updatevelcorlocalloginstate.h"
#include "velcorlocalloginelement.h"
#include "velcorlocalloginwidget.h"

#include <algorithm>
#include <iterator>

namespace {

using TaskFactory = AbstractTask *(*)(Element *element, const ElementData *data);

struct DispatchRow {
    OperationType code;
    TaskFactory makeTask;
};

// The operations on the policy element that start a task.
const DispatchRow dispatchTable[] = {
    {Operation::ReadElement,
     [](Element *element, const ElementData *) -> AbstractTask * { return new ReadVelcorLocalLoginState(element); }},
    {Operation::Update,
     [](Element *element, const ElementData *data) -> AbstractTask * {
         return new UpdateVelcorLocalLoginState(element, data);
     }},
};

} // namespace

VelcorLocalLoginModule::VelcorLocalLoginModule(Plugin *plugin)
    : Module(moduleName(), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support for local account velcor login rules"));

    appendElement(new VelcorLocalLoginElement(this));

    insertElementWidget(new VelcorLocalLoginWidget(this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

QString VelcorLocalLoginModule::moduleName()
{
    static const QString name = QStringLiteral("VelcorLocalLoginModule");
    return name;
}

void VelcorLocalLoginModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                              int flag)
{
    AbstractTask *task = nullptr;
    if (context && context->contextType() == ContextOperation::ElementContextType
        && context->elementType() == VelcorLocalLoginElement::typeName()) {
        const auto row = std::find_if(std::begin(dispatchTable), std::end(dispatchTable),
                                      [code](const DispatchRow &r) { return r.code == code; });
        if (row != std::end(dispatchTable))
            task = row->makeTask(context->elementContext(), data);
    }

    // Unlike the other modules, the base is handed the data as well.
    Module::performOperation(context, code, data, flag);

    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}
