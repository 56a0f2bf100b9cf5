#include "localusercapabilitiesmodule.h"

#include "capabilitiesdispatch.h"
#include "element.h"
#include "localcapabilitiesuserreadtask.h"
#include "locallocalcapabilitieselementwidget.h"
#include "localusercapabilitieselement.h"
#include "localusercapabilitiesupdatetask.h"
#include "localuserdeletetask.h"
#include "plugin.h"

using namespace CapabilitiesDispatch;

namespace {

// Element contexts only: a request from a page goes to the base.
const Row rows[] = {
    // "LocalUser" is the console's user node.
    {"LocalUser", Operation::AttachSupplement, Step::AttachNode, nullptr},
    // The user is being removed: the user's capabilities go too.
    {"LocalUser", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>},
    {"LocalUserCapabilities", Operation::DropSupplement, Step::DropNode, nullptr},
    {"LocalUserCapabilities", Operation::ReadElement, Step::Task, &makeTask<LocalCapabilitiesUserReadTask>},
    {"LocalUserCapabilities", Operation::Update, Step::UpdateOrRemove, &makeTask<LocalUserCapabilitiesUpdateTask>},
    {"LocalUserCapabilities", Operation::Remove, Step::Task, &makeTask<LocalUserDeleteTask>},
};

} // namespace

LocalUserCapabilitiesModule::LocalUserCapabilitiesModule(Element *usersList, Plugin *plugin)
    : Module(QStringLiteral("LocalUserCapabilitiesModule"), plugin, false)
    , m_usersList(usersList)
{
    setParentModuleName(QStringLiteral("LocalUserModule"));
    setLevel(3);
    setData(QStringLiteral("description"), tr("Support user capabilities"));

    insertElementWidget(new LocalLocalCapabilitiesElementWidget(this, &Module::isAdministratorHierarchy));
    connectElementWidgets();
}

LocalUserCapabilitiesModule::~LocalUserCapabilitiesModule() = default;

void LocalUserCapabilitiesModule::performOperation(ContextOperation *context, OperationType code,
                                                   ElementData *data, int flag)
{
    const Row *row = findRow(rows, context, code);
    Element *element = row ? context->elementContext() : nullptr;
    if (!element) {
        Module::performOperation(context, code, nullptr, flag);
        return;
    }
    switch (row->step) {
    case Step::AttachNode:
        attachNode(element);
        Module::performOperation(context, code, nullptr, flag);
        return;
    case Step::DropNode:
        dropNode(element);
        return;
    case Step::Task:
    case Step::UpdateOrRemove:
        CapabilitiesDispatch::perform(this, *row, context, element, code, data, flag, m_usersList.data());
        return;
    }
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
