#include "macmodule.h"

#include "dispatch.h"
#include "macelement.h"
#include "macelementwidget.h"
#include "macreadtask.h"
#include "macupdatetask.h"
#include "plugin.h"
#include "serviceinfo.h"

#include <memory>

using namespace Dispatch;

namespace {

// Element contexts only.
const Row rows[] = {
    {ElementContext, "Mac", Operation::ReadElement, Step::Task, &makeTask<MacReadTask>},
    {ElementContext, "Mac", Operation::Update, Step::Task, &makeTask<MacUpdateTask>},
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
    insertElementWidget([this] { return std::make_unique<MacElementWidget>(this, &Module::isAdministratorHierarchy); });
    connectElementWidgets();
}

MacModule::~MacModule() = default;

void MacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    perform(rows, Setup(this), context, code, data, flag);
}
