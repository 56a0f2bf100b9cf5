#include "localauditmodule.h"

#include "auditdispatch.h"
#include "dispatch.h"
#include "localauditdefaultelementwidget.h"
#include "localauditgroupelementwidget.h"
#include "localauditgroupselement.h"
#include "localauditobjectdeletetask.h"
#include "localauditobjectreadtask.h"
#include "localauditobjectsreadtask.h"
#include "localauditobjectupdatetask.h"
#include "localaudituserelementwidget.h"
#include "localaudituserselement.h"
#include "localdefaultauditelement.h"

#include "plugin.h"
#include "supplementelementselementwidget.h"
#include "treenodemodel.h"

#include <QTreeView>

#include <memory>

using namespace Dispatch;

namespace {

const Row rows[] = {
    {ElementContext, "LocalAudit", Operation::ReadElement, Step::Task, &makeTask<LocalAuditDefaultReadTask>},
    {ElementContext, "LocalAudit", Operation::Update, Step::Task, &makeTask<LocalAuditDefaultUpdateTask>},
    {ElementContext, "LocalAuditUsers", Operation::ReadChildren, Step::Task, &makeTask<LocalAuditUsersReadTask>},
    {ElementContext, "LocalAuditGroups", Operation::ReadChildren, Step::Task, &makeTask<LocalAuditGroupsReadTask>},
    {ElementContext, "LocalAuditUser", Operation::ReadElement, Step::Task, &makeTask<LocalAuditUserReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalAuditUser", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalAuditUserUpdateTask>,
     &makeTask<LocalAuditUserDeleteTask>},
    {ElementContext, "LocalAuditGroup", Operation::ReadElement, Step::Task, &makeTask<LocalAuditGroupReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalAuditGroup", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalAuditGroupUpdateTask>,
     &makeTask<LocalAuditGroupDeleteTask>},
};

Module::ElementWidgetMaker listPage(LocalAuditModule *module, const QString &type, const QString &title)
{
    // The texts are translated now, as the module's own texts are.
    const QStringList columnTitles{LocalAuditModule::tr("Name"), LocalAuditModule::tr("Name"),
                                   LocalAuditModule::tr("Audit on success"), LocalAuditModule::tr("Audit on failure")};
    return [module, type, title, columnTitles] {
        auto page
            = std::make_unique<SupplementElementsElementWidget>(module, &Module::isAdministratorHierarchy, type, title);
        // The items show their name, then their success and failure masks
        // (column 1 repeats the name for views that start there).
        page->model()->setColumnTitles(columnTitles);
        page->setColumnHidden(1, true);
        return page;
    };
}

} // namespace

LocalAuditModule::LocalAuditModule(Plugin *plugin)
    : Module(QStringLiteral("LocalAuditModule"), plugin, false)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support user and group audit settings"));

    appendElement(new LocalDefaultAuditElement(this, &Module::isAdministratorHierarchy));
    appendElement(new LocalAuditUsersElement(this, &Module::isAdministratorHierarchy));
    appendElement(new LocalAuditGroupsElement(this, &Module::isAdministratorHierarchy));

    insertElementWidget(
        [this] { return std::make_unique<LocalAuditDefaultElementWidget>(*this, &Module::isAdministratorHierarchy); });
    Element *const defaultAudit = defaultElement();
    insertElementWidget([this, defaultAudit] {
        return std::make_unique<LocalAuditUserElementWidget>(defaultAudit, *this, &Module::isAdministratorHierarchy);
    });
    insertElementWidget([this, defaultAudit] {
        return std::make_unique<LocalAuditGroupElementWidget>(defaultAudit, *this, &Module::isAdministratorHierarchy);
    });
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
    Setup setup(this);
    setup.takesUpdate = &AuditDispatch::isValidAuditData;
    setup.prepare = [this](int requestFlag) { AuditDispatch::refreshDefault(defaultElement(), requestFlag); };
    perform(rows, setup, context, code, data, flag);
}
