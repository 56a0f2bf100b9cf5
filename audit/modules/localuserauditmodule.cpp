#include "localuserauditmodule.h"

#include "dispatch.h"
#include "localauditobjectreadtask.h"
#include "localobjectauditdeleteupdatetask.h"
#include "localobjectauditupdatetask.h"
#include "localobjectdeletetask.h"
#include "localuserauditelement.h"
#include "localuserauditelementwidget.h"

#include "plugin.h"

#include <iterator>

#include <memory>

using namespace Dispatch;

namespace {

const Row rows[] = {
    // "LocalUser" is the console's user node.
    {ElementContext, "LocalUser", Operation::AttachSupplement, Step::AttachSupplement, nullptr},
    // The console removes the user: the user's personal settings go too.
    {ElementContext, "LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>},
    {ElementContext, "LocalUserAudit", Operation::ReadElement, Step::Task, &makeTask<LocalAuditUserReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalUserAudit", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalUserAuditUpdateTask>,
     &makeTask<LocalUserAuditDeleteUpdateTask>},
    {ElementContext, "LocalUserAudit", Operation::DropSupplement, Step::DropSupplement, nullptr},
};

} // namespace

LocalUserAuditModule::LocalUserAuditModule(Plugin *plugin, Element *defaultElement, Element *list)
    : LocalObjectAuditModule(QStringLiteral("LocalUserAuditModule"), plugin, defaultElement, list)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support user audit settings"));

    insertElementWidget([this, defaultElement] {
        return std::make_unique<LocalUserAuditElementWidget>(defaultElement, *this, &Module::isAdministratorHierarchy);
    });
    connectElementWidgets();
}

LocalUserAuditModule::~LocalUserAuditModule() = default;

const Row *LocalUserAuditModule::findRow(const ContextOperation *context, OperationType code) const
{
    return find(rows, std::size(rows), context, code);
}

// Called once per attach request; the user node becomes the owner when the base appends the
// result.
Element *LocalUserAuditModule::newAuditNode()
{
    return new LocalUserAuditElement(this, &Module::isAdministratorHierarchy);
}
