#include "localcapabilitiesmodule.h"

#include "capabilitiesdispatch.h"
#include "dispatch.h"
#include "elementselementwidget.h"
#include "localcapabilitiesuserdeletetask.h"
#include "localcapabilitiesuserelementwidget.h"
#include "localcapabilitiesuserreadtask.h"
#include "localcapabilitiesuserselement.h"
#include "localcapabilitiesusersreadtask.h"
#include "localcapabilitiesuserupdatetask.h"
#include "plugin.h"

#include <memory>

using namespace Dispatch;

namespace {

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    {ElementContext, "LocalCapabilitiesUsers", Operation::ReadChildren, Step::Task,
     &makeTask<LocalCapabilitiesUsersReadTask>},
    {ElementContext, "LocalCapabilitiesUser", Operation::ReadElement, Step::Task,
     &makeTask<LocalCapabilitiesUserReadTask>},
    {ElementContext, "LocalCapabilitiesUser", Operation::Update, Step::UpdateOrRemove,
     &makeTask<LocalCapabilitiesUserUpdateTask>},
    {ElementContext, "LocalCapabilitiesUser", Operation::Remove, Step::Task,
     &makeTask<LocalCapabilitiesUserDeleteTask>},
};

} // namespace

LocalCapabilitiesModule::LocalCapabilitiesModule(Plugin *plugin)
    : Module(QStringLiteral("LocalCapabilitiesModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support user capabilities"));

    appendElement(new LocalCapabilitiesUsersElement(this, &Module::isAdministratorHierarchy));

    insertElementWidget([this] {
        return std::make_unique<LocalCapabilitiesUserElementWidget>(this, &Module::isAdministratorHierarchy);
    });
    insertElementWidget([this] {
        return std::make_unique<ElementsElementWidget>(this, &Module::isAdministratorHierarchy,
                                                       QStringLiteral("LocalCapabilitiesUsers"));
    });
    connectElementWidgets();
}

LocalCapabilitiesModule::~LocalCapabilitiesModule() = default;

void LocalCapabilitiesModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                               int flag)
{
    Setup setup(this);
    setup.takesUpdate = &CapabilitiesDispatch::isValidCapabilities;
    perform(rows, setup, context, code, data, flag);
}
