#include "localusermacmodule.h"

#include "dispatchtable.h"
#include "element.h"
#include "localmacmodule.h"
#include "localusermacdeletetask.h"
#include "localusermacelement.h"
#include "localusermacelementwidget.h"
#include "localusermacreadtask.h"
#include "localusermacupdatetask.h"
#include "plugin.h"
#include "taskobserver.h"

using DispatchTable::makeTask;

namespace {

// What a row does besides the task.
enum class Step {
    Task,        // the base, then the task
    AttachLabel, // a label node under the user node, then the base
    DropLabel,   // the label node goes; no base call
    ReadLabel    // the base, the lists refreshed, then the task
};

struct Row
{
    int contextType;
    const char *type;
    OperationType code;
    Step step;
    DispatchTable::TaskMaker makeTask;
};

constexpr int ElementContext = ContextOperation::ElementContextType;

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    // "LocalUser" is the console's user node.
    {ElementContext, "LocalUser", Operation::AttachSupplement, Step::AttachLabel, nullptr},
    // The user is being removed: the user's label goes too.
    {ElementContext, "LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserMacDeleteTask>},
    {ElementContext, "LocalUserMac", Operation::ReadElement, Step::ReadLabel, &makeTask<LocalUserMacReadTask>},
    {ElementContext, "LocalUserMac", Operation::Update, Step::Task, &makeTask<LocalUserMacUpdateTask>},
    {ElementContext, "LocalUserMac", Operation::DropSupplement, Step::DropLabel, nullptr},
};

void lookUp(QPointer<Element> &list, const Module *module, const char *type)
{
    if (!list && module)
        list = module->element(QString::fromLatin1(type));
}

} // namespace

LocalUserMacModule::LocalUserMacModule(LocalMacModule *macModule, Plugin *plugin)
    : Module(QStringLiteral("LocalUserMacModule"), plugin, false)
    , m_macModule(macModule)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support user MAC attributes"));

    insertElementWidget(new LocalUserMacElementWidget(macModule, this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

LocalUserMacModule::~LocalUserMacModule() = default;

void LocalUserMacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    const Row *row = context ? DispatchTable::findRow(rows, context->contextType(), context->elementType(), code)
                             : nullptr;
    Element *element = context ? context->elementContext() : nullptr;
    // A label is dropped without the base, also when there is none to drop.
    if (row && row->step == Step::DropLabel) {
        if (element)
            dropLabel(element);
        return;
    }
    if (!row || !element) {
        Module::performOperation(context, code, nullptr, flag);
        return;
    }

    switch (row->step) {
    case Step::AttachLabel:
        attachLabel(element);
        Module::performOperation(context, code, nullptr, flag);
        return;
    case Step::DropLabel:
        return;
    case Step::ReadLabel:
        Module::performOperation(context, code, nullptr, flag);
        refreshLists(flag);
        break;
    case Step::Task:
        Module::performOperation(context, code, nullptr, flag);
        break;
    }
    if (row->makeTask)
        TaskObserver::instance(nullptr)->performTask(row->makeTask({element, data, m_macModule}));
}

void LocalUserMacModule::refreshLists(int flag)
{
    lookUp(m_categories, m_macModule, "LocalMacCategories");
    lookUp(m_iLevels, m_macModule, "LocalMacILevels");
    lookUp(m_levels, m_macModule, "LocalMacLevels");
    // A refresh that a list read itself caused (flag 1) must not cascade.
    if (flag != 0)
        return;
    for (Element *list : {m_categories.data(), m_iLevels.data(), m_levels.data()}) {
        if (!list)
            continue;
        if (list->canFetchMore() || getData(QStringLiteral("paranoid")).toBool())
            list->performOperation(Operation::ReadChildren, nullptr, 1);
    }
}

void LocalUserMacModule::attachLabel(Element *userNode)
{
    // Owned by the user node, which deletes it with itself.
    auto *label = new LocalUserMacElement(this, &Module::isAdministratorHierarchy);
    label->setTitle(userNode->title());
    userNode->append(label);
}

void LocalUserMacModule::dropLabel(Element *label)
{
    // Out of the tree at once; deleted once the console's call has returned,
    // since the request came through the label itself.
    if (TreeNode *parent = label->parentNode())
        parent->removeOne(label);
    label->deleteLater();
}
