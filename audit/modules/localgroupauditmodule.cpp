/*
 * Supplies what LocalObjectAuditModule leaves open for groups: the dispatch table, the "Audit"
 * node and its page. The base's performOperation asks findRow for a row and carries out its step,
 * so a new kind of group request starts as a row here.
 */
#include "localgroupauditmodule.h"

#include "auditdispatch.h"
#include "localobjectauditdeleteupdatetask.h"
#include "localauditobjectreadtask.h"
#include "localobjectauditupdatetask.h"
#include "localobjectdeletetask.h"
#include "localgroupauditelement.h"
#include "localgroupauditelementwidget.h"

#include "plugin.h"

using AuditDispatch::makeTask;
using AuditDispatch::Step;

namespace {

// Rows that attach or drop a node need no task maker, since the base returns before it would make
// a task.
const AuditDispatch::Row rows[] = {
    // "LocalGroup" is the console's group node.
    {"LocalGroup", Operation::AttachSupplement, Step::AttachNode, nullptr, nullptr},
    // The console removes the group: the group's personal settings go too.
    {"LocalGroup", Operation::Remove, Step::Task, &makeTask<LocalGroupDeleteTask>, nullptr},
    {"LocalGroupAudit", Operation::ReadElement, Step::ReadObject, &makeTask<LocalAuditGroupReadTask>, nullptr},
    {"LocalGroupAudit", Operation::Update, Step::UpdateOrDrop, &makeTask<LocalGroupAuditUpdateTask>,
     &makeTask<LocalGroupAuditDeleteUpdateTask>},
    {"LocalGroupAudit", Operation::DropSupplement, Step::DropNode, nullptr, nullptr},
};

} // namespace

LocalGroupAuditModule::LocalGroupAuditModule(Plugin *plugin, Element *defaultElement, Element *list)
    : LocalObjectAuditModule(QStringLiteral("LocalGroupAuditModule"), plugin, defaultElement, list)
{
    setParentModuleName(QStringLiteral("LocalGroupModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support group audit settings"));

    insertElementWidget(new LocalGroupAuditElementWidget(defaultElement, *this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

LocalGroupAuditModule::~LocalGroupAuditModule() = default;

// The template needs the array's length, which is known only here; the base gets a plain pointer.
const AuditDispatch::Row *LocalGroupAuditModule::findRow(const QString &type, OperationType code) const
{
    return AuditDispatch::findRow(rows, type, code);
}

// The node comes back without a title; attachNode gives it the group's name and appends it to the
// group node.
Element *LocalGroupAuditModule::newAuditNode()
{
    return new LocalGroupAuditElement(this, &Module::isAdministratorHierarchy);
}
