#include "localgroupauditmodule.h"

#include "dispatch.h"
#include "localauditobjectreadtask.h"
#include "localgroupauditelement.h"
#include "localgroupauditelementwidget.h"
#include "localobjectauditdeleteupdatetask.h"
#include "localobjectauditupdatetask.h"
#include "localobjectdeletetask.h"

#include "plugin.h"

#include <iterator>

#include <memory>

using namespace Dispatch;

namespace {

const Row rows[] = {
    // "LocalGroup" is the console's group node.
    {ElementContext, "LocalGroup", Operation::AttachSupplement, Step::AttachSupplement, nullptr},
    // The console removes the group: the group's personal settings go too.
    {ElementContext, "LocalGroup", Operation::Remove, Step::Task, &makeTask<LocalGroupDeleteTask>},
    {ElementContext, "LocalGroupAudit", Operation::ReadElement, Step::Task, &makeTask<LocalAuditGroupReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalGroupAudit", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalGroupAuditUpdateTask>,
     &makeTask<LocalGroupAuditDeleteUpdateTask>},
    {ElementContext, "LocalGroupAudit", Operation::DropSupplement, Step::DropSupplement, nullptr},
};

} // namespace

LocalGroupAuditModule::LocalGroupAuditModule(Plugin *plugin, Element *defaultElement, Element *list)
    : LocalObjectAuditModule(QStringLiteral("LocalGroupAuditModule"), plugin, defaultElement, list)
{
    setParentModuleName(QStringLiteral("LocalGroupModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support group audit settings"));

    insertElementWidget([this, defaultElement] {
        return std::make_unique<LocalGroupAuditElementWidget>(defaultElement, *this, &Module::isAdministratorHierarchy);
    });
    connectElementWidgets();
}

LocalGroupAuditModule::~LocalGroupAuditModule() = default;

const Row *LocalGroupAuditModule::findRow(const ContextOperation *context, OperationType code) const
{
    return find(rows, std::size(rows), context, code);
}

// The node comes back without a title; attachNode gives it the group's name and appends it to the
// group node.
Element *LocalGroupAuditModule::newAuditNode()
{
    return new LocalGroupAuditElement(this, &Module::isAdministratorHierarchy);
}
