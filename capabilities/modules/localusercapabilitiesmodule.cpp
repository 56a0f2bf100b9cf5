#include "localusercapabilitiesmodule.h"

#include "capabilitiesdispatch.h"
#include "dispatch.h"
#include "element.h"
#include "localcapabilitiesuserreadtask.h"
#include "locallocalcapabilitieselementwidget.h"
#include "localusercapabilitieselement.h"
#include "localusercapabilitiesupdatetask.h"
#include "localuserdeletetask.h"
#include "plugin.h"

#include <memory>

using namespace Dispatch;

namespace {

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    // "LocalUser" is the console's user node.
    {ElementContext, "LocalUser", Operation::AttachSupplement, Step::AttachSupplement, nullptr},
    // The user is being removed: the user's capabilities go too.
    {ElementContext, "LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>},
    {ElementContext, "LocalUserCapabilities", Operation::DropSupplement, Step::DropSupplement, nullptr},
    {ElementContext, "LocalUserCapabilities", Operation::ReadElement, Step::Task,
     &makeTask<LocalCapabilitiesUserReadTask>},
    {ElementContext, "LocalUserCapabilities", Operation::Update, Step::UpdateOrRemove,
     &makeTask<LocalUserCapabilitiesUpdateTask>},
    {ElementContext, "LocalUserCapabilities", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>},
};

} // namespace

LocalUserCapabilitiesModule::LocalUserCapabilitiesModule(Element *usersList, Plugin *plugin)
    : Module(QStringLiteral("LocalUserCapabilitiesModule"), plugin, false)
    , m_usersList(usersList)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support user capabilities"));

    insertElementWidget([this] {
        return std::make_unique<LocalLocalCapabilitiesElementWidget>(this, &Module::isAdministratorHierarchy);
    });
    connectElementWidgets();
}

LocalUserCapabilitiesModule::~LocalUserCapabilitiesModule() = default;

void LocalUserCapabilitiesModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                                   int flag)
{
    Setup setup(this);
    setup.list = m_usersList.data();
    setup.takesUpdate = &CapabilitiesDispatch::isValidCapabilities;
    setup.attachSupplement = [this](Element *userNode) { attachNode(userNode); };
    setup.dropSupplement = [this](Element *node) { dropNode(node); };
    perform(rows, setup, context, code, data, flag);
}

void LocalUserCapabilitiesModule::attachNode(Element *userNode)
{
    // Owned by the user node, which deletes it with itself.
    auto *node = new LocalUserCapabilitiesElement(this, &Module::isAdministratorHierarchy);
    node->setTitle(userNode->title());
    userNode->append(node);
}

void LocalUserCapabilitiesModule::dropNode(Element *node)
{
    // Out of the tree at once; deleted once the console's call has returned,
    // since the request came through the node itself.
    if (TreeNode *parent = node->parentNode())
        parent->removeOne(node);
    node->deleteLater();
}
