#include "localdevicemodule.h"

#include "acceptormodule.h"
#include "dispatch.h"
#include "localdevicecommittask.h"
#include "localdevicedevicecreatetask.h"
#include "localdevicedevicedeletetask.h"
#include "localdevicedeviceselement.h"
#include "localdevicedevicesreadtask.h"
#include "localdevicedeviceupdatetask.h"
#include "localdeviceelement.h"
#include "localdeviceelementwidget.h"
#include "localdevicereadtask.h"
#include "localdevicerulecreatetask.h"
#include "localdeviceruledeletetask.h"
#include "localdevicerulereadtask.h"
#include "localdeviceruleselement.h"
#include "localdevicerulesreadtask.h"
#include "localdeviceruleupdatetask.h"
#include "localruleelementwidget.h"
#include "plugin.h"
#include "supplementelementselementwidget.h"

#include <memory>

using namespace Dispatch;

namespace {

// Places in the element list, in the order the constructor appends them.
enum ElementIndex { DeviceIndex = 0, RulesIndex = 1, DevicesIndex = 2 };

// The lists of records read the lists the record page offers first
// (`prepare`).
const Row rows[] = {
    {PageContext, "LocalDeviceRule", Operation::Create, Step::Task, &makeTask<LocalDeviceRuleCreateTask>, nullptr,
     RulesIndex},
    {PageContext, "LocalDeviceDevice", Operation::Create, Step::Task, &makeTask<LocalDeviceDeviceCreateTask>, nullptr,
     DevicesIndex},
    {ElementContext, "LocalDeviceRules", Operation::ReadChildren, Step::Task, &makeTask<LocalDeviceRulesReadTask>},
    {ElementContext, "LocalDeviceRule", Operation::ReadElement, Step::Task, &makeTask<LocalDeviceRuleReadTask>},
    {ElementContext, "LocalDeviceRule", Operation::Update, Step::Task, &makeTask<LocalDeviceRuleUpdateTask>},
    {ElementContext, "LocalDeviceRule", Operation::Remove, Step::Task, &makeTask<LocalDeviceRuleDeleteTask>},
    {ElementContext, "LocalDeviceDevices", Operation::ReadChildren, Step::Task, &makeTask<LocalDeviceDevicesReadTask>,
     nullptr, ContextElement, true},
    {ElementContext, "LocalDeviceDevice", Operation::ReadElement, Step::Task, &makeTask<LocalDeviceReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalDeviceDevice", Operation::Update, Step::Task, &makeTask<LocalDeviceDeviceUpdateTask>},
    {ElementContext, "LocalDeviceDevice", Operation::Remove, Step::Task, &makeTask<LocalDeviceDeviceDeleteTask>},
    {ElementContext, "LocalDeviceRules", Operation::Commit, Step::Task, &makeTask<LocalDeviceCommitTask>, nullptr,
     NoElement},
    {ElementContext, "LocalDeviceRule", Operation::Commit, Step::Task, &makeTask<LocalDeviceCommitTask>, nullptr,
     NoElement},
    {ElementContext, "LocalDeviceDevices", Operation::Commit, Step::Task, &makeTask<LocalDeviceCommitTask>, nullptr,
     NoElement},
    {ElementContext, "LocalDeviceDevice", Operation::Commit, Step::Task, &makeTask<LocalDeviceCommitTask>, nullptr,
     NoElement},
};

} // namespace

LocalDeviceModule::LocalDeviceModule(AcceptorModule *userAcceptor, AcceptorModule *groupAcceptor,
                                     AcceptorModule *macAcceptor, Plugin *plugin)
    : Module(QStringLiteral("LocalDeviceModule"), plugin, false)
    , m_userAcceptor(userAcceptor)
    , m_groupAcceptor(groupAcceptor)
    , m_macAcceptor(macAcceptor)
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"), tr("Support device access control records and rules"));

    const AccessPredicate access = &Module::isAdministratorHierarchy;
    appendElement(new LocalDeviceElement(this, access));
    appendElement(new LocalDeviceRulesElement(this, access));
    appendElement(new LocalDeviceDevicesElement(this, access));

    insertElementWidget(QStringLiteral("LocalDeviceDevice"), [this, userAcceptor, groupAcceptor, macAcceptor, access] {
        return std::make_unique<LocalDeviceElementWidget>(userAcceptor, groupAcceptor, macAcceptor, *this, access);
    });
    insertElementWidget(QStringLiteral("LocalDeviceRule"),
                        [this, access] { return std::make_unique<LocalRuleElementWidget>(*this, access); });
    const QString devicesTitle = tr("Devices");
    insertElementWidget(QStringLiteral("LocalDeviceDevices"), [this, access, devicesTitle] {
        return std::make_unique<SupplementElementsElementWidget>(this, access, QStringLiteral("LocalDeviceDevices"),
                                                                 devicesTitle);
    });
    const QString rulesTitle = tr("Rules");
    insertElementWidget(QStringLiteral("LocalDeviceRules"), [this, access, rulesTitle] {
        return std::make_unique<SupplementElementsElementWidget>(this, access, QStringLiteral("LocalDeviceRules"),
                                                                 rulesTitle);
    });
    connectElementWidgets();
}

LocalDeviceModule::~LocalDeviceModule() = default;

Element *LocalDeviceModule::rules() const
{
    // value() yields a default value when the place does not exist, where at() would need a valid
    // index.
    return elements().value(RulesIndex);
}

Element *LocalDeviceModule::devices() const
{
    return elements().value(DevicesIndex);
}

void LocalDeviceModule::refreshDonors(int flag)
{
    // Lists already found are kept. The QPointers turn null when their element is deleted, so the
    // next call looks it up again, and a list that was not found is tried again in the same way.
    if (!m_users && m_userAcceptor)
        m_users = m_userAcceptor->elementFromDonor(QStringLiteral("LocalUsers"));
    if (!m_groups && m_groupAcceptor)
        m_groups = m_groupAcceptor->elementFromDonor(QStringLiteral("LocalGroups"));
    if (!m_categories && m_macAcceptor)
        m_categories = m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacCategories"));
    if (!m_levels && m_macAcceptor)
        m_levels = m_macAcceptor->elementFromDonor(QStringLiteral("LocalMacLevels"));
    // The reads requested below carry flag 1 and therefore stop here if they come back to this
    // module. A read of the records with flag 1 still looks up missing lists but sets off no
    // further reads.
    if (flag != 0)
        return;
    const bool paranoid = getData(QStringLiteral("paranoid")).toBool();
    // The module's own rules list too: the record page offers its rules.
    for (Element *list : {m_users.data(), m_groups.data(), m_categories.data(), m_levels.data(), rules()}) {
        // Lists not found are skipped. A list that has nothing more to fetch is left as it is
        // unless "paranoid" is set, which has it read again each time.
        if (list && (list->canFetchMore() || paranoid))
            list->performOperation(Operation::ReadChildren, nullptr, 1);
    }
}

void LocalDeviceModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Setup setup(this);
    setup.prepare = [this](int requestFlag) { refreshDonors(requestFlag); };
    perform(rows, setup, context, code, data, flag);
}
