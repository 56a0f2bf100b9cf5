#include "velcorlocalloginmodule.h"

#include "dispatch.h"
#include "plugin.h"
#include "readvelcorlocalloginstate.h"
#include "updatevelcorlocalloginstate.h"
#include "velcorlocalloginelement.h"
#include "velcorlocalloginwidget.h"

#include <memory>

using namespace Dispatch;

namespace {

// The operations on the policy element that start a task; everything else
// goes to the base alone.
const Row rows[] = {
    {ElementContext, "VelcorLocalLogin", Operation::ReadElement, Step::Task, &makeTask<ReadVelcorLocalLoginState>},
    {ElementContext, "VelcorLocalLogin", Operation::Update, Step::Task, &makeTask<UpdateVelcorLocalLoginState>},
};

} // namespace

VelcorLocalLoginModule::VelcorLocalLoginModule(Plugin *plugin)
    : Module(moduleName(), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support for local account velcor login rules"));

    appendElement(new VelcorLocalLoginElement(this));

    insertElementWidget(
        [this] { return std::make_unique<VelcorLocalLoginWidget>(this, &Module::isAdministratorHierarchy); });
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
    Setup setup(this);
    // Unlike the other modules, the base is handed the data as well.
    setup.baseTakesData = true;
    perform(rows, setup, context, code, data, flag);
}
