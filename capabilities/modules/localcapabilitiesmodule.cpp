#include "localcapabilitiesmodule.h"

#include "capabilitiesdispatch.h"
#include "elementselementwidget.h"
#include "localcapabilitiesuserdeletetask.h"
#include "localcapabilitiesuserelementwidget.h"
#include "localcapabilitiesuserreadtask.h"
#include "localcapabilitiesusersreadtask.h"
#include "localcapabilitiesuserselement.h"
#include "localcapabilitiesuserupdatetask.h"
#include "plugin.h"

using namespace CapabilitiesDispatch;

namespace {

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    {"LocalCapabilitiesUsers", Operation::ReadChildren, Step::Task, &makeTask<LocalCapabilitiesUsersReadTask>},
    {"LocalCapabilitiesUser", Operation::ReadElement, Step::Task, &makeTask<LocalCapabilitiesUserReadTask>},
    {"LocalCapabilitiesUser", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalCapabilitiesUserUpdateTask>},
    {"LocalCapabilitiesUser", Operation::Remove, Step::Task, &makeTask<LocalCapabilitiesUserDeleteTask>},
};

} // namespace

LocalCapabilitiesModule::LocalCapabilitiesModule(Plugin *plugin)
    : Module(QStringLiteral("LocalCapabilitiesModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support user capabilities"));

    appendElement(new LocalCapabilitiesUsersElement(this, &Module::isAdministratorHierarchy));

    insertElementWidget(new LocalCapabilitiesUserElementWidget(this, &Module::isAdministratorHierarchy));
    insertElementWidget(new ElementsElementWidget(this, &Module::isAdministratorHierarchy,
                                                  QStringLiteral("LocalCapabilitiesUsers")));
    connectElementWidgets();
}

LocalCapabilitiesModule::~LocalCapabilitiesModule() = default;

void LocalCapabilitiesModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                               int flag)
{
    const Row *row = findRow(rows, context, code);
    Element *element = row ? context->elementContext() : nullptr;
    if (!element) {
        Module::performOperation(context, code, nullptr, flag);
        return;
    }
    CapabilitiesDispatch::perform(this, *row, context, element, code, data, flag, nullptr);
}
