/*
 * Fits the shared supplement logic to users by giving it a dispatch table, a node class and a
 * page. Requests arrive in the base's performOperation, which calls back findRow to choose the
 * step and newAuditNode when a user node needs its "Audit" child.
 */
#include "localuserauditmodule.h"

#include "auditdispatch.h"
#include "localobjectauditdeleteupdatetask.h"
#include "localauditobjectreadtask.h"
#include "localobjectauditupdatetask.h"
#include "localobjectdeletetask.h"
#include "localuserauditelement.h"
#include "localuserauditelementwidget.h"

#include "plugin.h"

using AuditDispatch::makeTask;
using AuditDispatch::Step;

namespace {

// For "LocalUserAudit" and Update, valid data leads to LocalUserAuditUpdateTask, and audit data
// marked not valid to LocalUserAuditDeleteUpdateTask.
const AuditDispatch::Row rows[] = {
    // "LocalUser" is the console's user node.
    {"LocalUser", Operation::AttachSupplement, Step::AttachNode, nullptr, nullptr},
    // The console removes the user: the user's personal settings go too.
    {"LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>, nullptr},
    {"LocalUserAudit", Operation::ReadElement, Step::ReadObject, &makeTask<LocalAuditUserReadTask>, nullptr},
    {"LocalUserAudit", Operation::Update, Step::UpdateOrDrop, &makeTask<LocalUserAuditUpdateTask>,
     &makeTask<LocalUserAuditDeleteUpdateTask>},
    {"LocalUserAudit", Operation::DropSupplement, Step::DropNode, nullptr, nullptr},
};

} // namespace

LocalUserAuditModule::LocalUserAuditModule(Plugin *plugin, Element *defaultElement, Element *list)
    : LocalObjectAuditModule(QStringLiteral("LocalUserAuditModule"), plugin, defaultElement, list)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support user audit settings"));

    insertElementWidget(new LocalUserAuditElementWidget(defaultElement, *this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

LocalUserAuditModule::~LocalUserAuditModule() = default;

// The pointer refers to the static table, so it stays usable through the whole dispatch. Null
// makes the base pass the request to Module alone.
const AuditDispatch::Row *LocalUserAuditModule::findRow(const QString &type, OperationType code) const
{
    return AuditDispatch::findRow(rows, type, code);
}

// Called once per attach request; the user node becomes the owner when the base appends the
// result.
Element *LocalUserAuditModule::newAuditNode()
{
    return new LocalUserAuditElement(this, &Module::isAdministratorHierarchy);
}
