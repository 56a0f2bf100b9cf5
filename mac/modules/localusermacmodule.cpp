#include "localusermacmodule.h"

#include "dispatch.h"
#include "element.h"
#include "localmacmodule.h"
#include "localusermacdeletetask.h"
#include "localusermacelement.h"
#include "localusermacelementwidget.h"
#include "localusermacreadtask.h"
#include "localusermacupdatetask.h"
#include "plugin.h"

#include <memory>

using namespace Dispatch;

namespace {

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    // "LocalUser" is the console's user node.
    {ElementContext, "LocalUser", Operation::AttachSupplement, Step::AttachSupplement, nullptr},
    // The user is being removed: the user's label goes too.
    {ElementContext, "LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserMacDeleteTask>},
    // The lists the label names are refreshed before the label is read.
    {ElementContext, "LocalUserMac", Operation::ReadElement, Step::Task, &makeTask<LocalUserMacReadTask>, nullptr,
     ContextElement, true},
    {ElementContext, "LocalUserMac", Operation::Update, Step::Task, &makeTask<LocalUserMacUpdateTask>},
    {ElementContext, "LocalUserMac", Operation::DropSupplement, Step::DropSupplement, nullptr},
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

    insertElementWidget([macModule, this] {
        return std::make_unique<LocalUserMacElementWidget>(macModule, this, &Module::isAdministratorHierarchy);
    });
    connectElementWidgets();
}

LocalUserMacModule::~LocalUserMacModule() = default;

void LocalUserMacModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Setup setup(this);
    setup.companion = m_macModule;
    setup.prepare = [this](int requestFlag) { refreshLists(requestFlag); };
    setup.attachSupplement = [this](Element *userNode) { attachLabel(userNode); };
    setup.dropSupplement = [this](Element *label) { dropLabel(label); };
    perform(rows, setup, context, code, data, flag);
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
