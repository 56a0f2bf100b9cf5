/*
 * Builds the audit nodes and their pages, then turns requests on the nodes into tasks. A request
 * is looked up by element type and operation code in one table; the base module handles it first,
 * and a matching row then picks the task given to TaskObserver. Reading a user's or group's
 * settings may also ask for the default settings before its own task is started.
 */
#include "localauditmodule.h"

#include "auditdispatch.h"
#include "localauditdefaultelementwidget.h"
#include "localauditgroupelementwidget.h"
#include "localauditgroupselement.h"
#include "localaudituserelementwidget.h"
#include "localaudituserselement.h"
#include "localdefaultauditelement.h"
#include "localauditobjectdeletetask.h"
#include "localauditobjectreadtask.h"
#include "localauditobjectsreadtask.h"
#include "localauditobjectupdatetask.h"

#include "plugin.h"
#include "supplementelementselementwidget.h"
#include "taskobserver.h"
#include "treenodemodel.h"

#include <QTreeView>

using AuditDispatch::makeTask;
using AuditDispatch::Step;

namespace {

// The first match wins, so a type and code pair should appear once. The last column is filled only
// for UpdateOrDrop rows.
const AuditDispatch::Row rows[] = {
    {"LocalAudit", Operation::ReadElement, Step::Task, &makeTask<LocalAuditDefaultReadTask>, nullptr},
    {"LocalAudit", Operation::Update, Step::Task, &makeTask<LocalAuditDefaultUpdateTask>, nullptr},
    {"LocalAuditUsers", Operation::ReadChildren, Step::Task, &makeTask<LocalAuditUsersReadTask>, nullptr},
    {"LocalAuditGroups", Operation::ReadChildren, Step::Task, &makeTask<LocalAuditGroupsReadTask>, nullptr},
    {"LocalAuditUser", Operation::ReadElement, Step::ReadObject, &makeTask<LocalAuditUserReadTask>, nullptr},
    {"LocalAuditUser", Operation::Update, Step::UpdateOrDrop, &makeTask<LocalAuditUserUpdateTask>,
     &makeTask<LocalAuditUserDeleteTask>},
    {"LocalAuditGroup", Operation::ReadElement, Step::ReadObject, &makeTask<LocalAuditGroupReadTask>, nullptr},
    {"LocalAuditGroup", Operation::Update, Step::UpdateOrDrop, &makeTask<LocalAuditGroupUpdateTask>,
     &makeTask<LocalAuditGroupDeleteTask>},
};

SupplementElementsElementWidget *listPage(LocalAuditModule *module, const QString &type, const QString &title)
{
    auto *page = new SupplementElementsElementWidget(module, &Module::isAdministratorHierarchy, type, title);
    // The items show their name, then their success and failure masks
    // (column 1 repeats the name for views that start there).
    page->model()->setColumnTitles({LocalAuditModule::tr("Name"), LocalAuditModule::tr("Name"),
                                    LocalAuditModule::tr("Audit on success"),
                                    LocalAuditModule::tr("Audit on failure")});
    // Hidden rather than left out, so that the masks stay in columns 2 and 3, where
    // LocalAuditObjectElement::data() puts them.
    page->setColumnHidden(1, true);
    return page;
}

} // namespace

LocalAuditModule::LocalAuditModule(Plugin *plugin)
    : Module(QStringLiteral("LocalAuditModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support user and group audit settings"));

    // The order fixes positions 0, 1 and 2, by which defaultElement(), usersList(), groupsList()
    // and the plug-in find these elements.
    appendElement(new LocalDefaultAuditElement(this, &Module::isAdministratorHierarchy));
    appendElement(new LocalAuditUsersElement(this, &Module::isAdministratorHierarchy));
    appendElement(new LocalAuditGroupsElement(this, &Module::isAdministratorHierarchy));

    insertElementWidget(new LocalAuditDefaultElementWidget(*this, &Module::isAdministratorHierarchy));
    // The user and group pages take the default element, so they can be made only after it has
    // been appended.
    insertElementWidget(new LocalAuditUserElementWidget(defaultElement(), *this, &Module::isAdministratorHierarchy));
    insertElementWidget(new LocalAuditGroupElementWidget(defaultElement(), *this, &Module::isAdministratorHierarchy));
    insertElementWidget(listPage(this, QStringLiteral("LocalAuditUsers"), tr("Users")));
    insertElementWidget(listPage(this, QStringLiteral("LocalAuditGroups"), tr("Groups")));
    connectElementWidgets();
}

LocalAuditModule::~LocalAuditModule() = default;

Element *LocalAuditModule::defaultElement() const
{
    return elements().value(0);
}

Element *LocalAuditModule::usersList() const
{
    return elements().value(1);
}

Element *LocalAuditModule::groupsList() const
{
    return elements().value(2);
}

void LocalAuditModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Element *element = context ? context->elementContext() : nullptr;
    // The row is chosen before the base runs. A request from a page or an unlisted type and code
    // leaves it null, and then only the base acts.
    const AuditDispatch::Row *row = element && context->contextType() == ContextOperation::ElementContextType
        ? AuditDispatch::findRow(rows, context->elementType(), code)
        : nullptr;
    // The base gets null in place of data; the data itself goes only to the task.
    Module::performOperation(context, code, nullptr, flag);
    if (!row)
        return;

    AuditDispatch::TaskMaker maker = row->makeTask;
    switch (row->step) {
    case Step::ReadObject:
        // Asked for before the object's own task is started; a flag other than 0 makes this call
        // do nothing.
        AuditDispatch::refreshDefault(defaultElement(), flag);
        break;
    case Step::UpdateOrDrop:
        // For "LocalAuditUser", valid data keeps LocalAuditUserUpdateTask, while data marked not
        // valid swaps in LocalAuditUserDeleteTask.
        if (!AuditDispatch::isValidAuditData(data))
            maker = row->makeDropTask;
        break;
    default:
        break;
    }
    // The list is null here, unlike in the supplement modules, so a task class added to the table
    // must accept that.
    if (maker)
        TaskObserver::instance(nullptr)->performTask(maker({element, data, nullptr}));
}
