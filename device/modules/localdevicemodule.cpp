/*
 * Routes requests on the device lists, records and rules to task objects through one table.
 * performOperation() finds the row for the context type, element type and code, picks the element
 * the task works on and builds the task. The base module then handles the request, and the task
 * starts after that. For rows that read records, the lists of other modules are looked up and, if
 * needed, read beforehand. The constructor builds the elements and pages that the table refers to.
 */
#include "localdevicemodule.h"

#include "acceptormodule.h"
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
#include "taskobserver.h"

#include <type_traits>

namespace {

// Places in the element list, in the order the constructor appends them.
enum ElementIndex {
    // Negative, so that the two special targets can never be mistaken for a place in the list.
    ContextElement = -1, // the request's own element
    NoElement = -2,      // the task works on no element (the commit)
    // If the constructor's appends were reordered without changing these values, a create request
    // for a record would be given the rules list, and rules() would return the wrong element.
    DeviceIndex = 0,
    RulesIndex = 1,
    DevicesIndex = 2
};

using TaskMaker = AbstractTask *(*)(Element *target, const ElementData *data);

// The maker of one task class, with the widest constructor it has.
template <class Task>
AbstractTask *makeTask(Element *target, const ElementData *data)
{
    // The two-argument form is tried first, as it is the one that carries the page's data. The
    // record create task matches here, the record delete task takes just the element, and the
    // commit task takes nothing. The branches not chosen are discarded for that class, so a
    // constructor it lacks causes no error.
    if constexpr (std::is_constructible_v<Task, Element *, const ElementData *>)
        return new Task(target, data);
    else if constexpr (std::is_constructible_v<Task, Element *>)
        return new Task(target);
    else
        return new Task();
}

struct Row
{
    // PageContext for the create rows, where the request comes from an item page; ElementContext
    // for the others.
    int contextType;
    const char *type;
    OperationType code;
    int target; // ElementIndex of the task's element
    TaskMaker makeTask;
    bool refreshDonors; // read the lists the record page offers first
};

constexpr int ElementContext = ContextOperation::ElementContextType;
constexpr int PageContext = ContextOperation::ElementWidgetContextType;

// Context type, type name and code together form the key, and the first match wins, so a second
// row with the same key would never be reached. Create rows name a list by index, because the new
// item has no node yet. Commit has four rows, so it can be asked for at either list or at a single
// record or rule.
const Row rows[] = {
    {PageContext, "LocalDeviceRule", Operation::Create, RulesIndex, &makeTask<LocalDeviceRuleCreateTask>, false},
    {PageContext, "LocalDeviceDevice", Operation::Create, DevicesIndex, &makeTask<LocalDeviceDeviceCreateTask>,
     false},
    {ElementContext, "LocalDeviceRules", Operation::ReadChildren, ContextElement,
     &makeTask<LocalDeviceRulesReadTask>, false},
    {ElementContext, "LocalDeviceRule", Operation::ReadElement, ContextElement, &makeTask<LocalDeviceRuleReadTask>,
     false},
    {ElementContext, "LocalDeviceRule", Operation::Update, ContextElement, &makeTask<LocalDeviceRuleUpdateTask>,
     false},
    {ElementContext, "LocalDeviceRule", Operation::Remove, ContextElement, &makeTask<LocalDeviceRuleDeleteTask>,
     false},
    {ElementContext, "LocalDeviceDevices", Operation::ReadChildren, ContextElement,
     &makeTask<LocalDeviceDevicesReadTask>, true},
    {ElementContext, "LocalDeviceDevice", Operation::ReadElement, ContextElement, &makeTask<LocalDeviceReadTask>,
     true},
    {ElementContext, "LocalDeviceDevice", Operation::Update, ContextElement, &makeTask<LocalDeviceDeviceUpdateTask>,
     false},
    {ElementContext, "LocalDeviceDevice", Operation::Remove, ContextElement, &makeTask<LocalDeviceDeviceDeleteTask>,
     false},
    {ElementContext, "LocalDeviceRules", Operation::Commit, NoElement, &makeTask<LocalDeviceCommitTask>, false},
    {ElementContext, "LocalDeviceRule", Operation::Commit, NoElement, &makeTask<LocalDeviceCommitTask>, false},
    {ElementContext, "LocalDeviceDevices", Operation::Commit, NoElement, &makeTask<LocalDeviceCommitTask>, false},
    {ElementContext, "LocalDeviceDevice", Operation::Commit, NoElement, &makeTask<LocalDeviceCommitTask>, false},
};

// Null means that this module has no task for the request, which is not an error: the base module
// still gets it.
const Row *findRow(int contextType, const QString &type, OperationType code)
{
    for (const Row &row : rows) {
        if (row.contextType == contextType && row.code == code && type == QLatin1String(row.type))
            return &row;
    }
    return nullptr;
}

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

    insertElementWidget(new LocalDeviceElementWidget(userAcceptor, groupAcceptor, macAcceptor, *this, access));
    insertElementWidget(new LocalRuleElementWidget(*this, access));
    insertElementWidget(new SupplementElementsElementWidget(this, access, QStringLiteral("LocalDeviceDevices"),
                                                            tr("Devices")));
    insertElementWidget(new SupplementElementsElementWidget(this, access, QStringLiteral("LocalDeviceRules"),
                                                            tr("Rules")));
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
    // A request without a context matches no row, yet it still reaches the base class below.
    const Row *row = context ? findRow(context->contextType(), context->elementType(), code) : nullptr;
    AbstractTask *task = nullptr;
    if (row) {
        // Creating a "LocalDeviceRule" gives index 1 and so the rules list, while updating one
        // gives the rule's own element from the context.
        Element *target = nullptr;
        if (row->target == ContextElement)
            target = context->elementContext();
        else if (row->target != NoElement)
            target = qobject_cast<Element *>(elements().value(row->target));
        // A target that cannot be found means no task. The commit rows are the exception, since
        // their task is made without an element.
        if (target || row->target == NoElement) {
            // Comes before the task is built and started, so the donors' reads are requested ahead
            // of the read of the records.
            if (row->refreshDonors)
                refreshDonors(flag);
            task = row->makeTask(target, data);
        }
    }
    // The base class gets a null pointer in place of the data, whether or not a row matched; the
    // page's data goes to the task alone. The task is already built by now but starts only after
    // this call returns.
    Module::performOperation(context, code, nullptr, flag);
    if (task)
        TaskObserver::instance(nullptr)->performTask(task);
}
