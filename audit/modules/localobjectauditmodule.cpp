#include "localobjectauditmodule.h"

#include "auditdispatch.h"
#include "dispatch.h"

#include "auditelementdata.h"
#include "element.h"
#include "plugin.h"

LocalObjectAuditModule::LocalObjectAuditModule(const QString &name, Plugin *plugin, Element *defaultElement,
                                               Element *list)
    : Module(name, plugin, false)
    , m_defaultElement(defaultElement)
    , m_list(list)
{
}

LocalObjectAuditModule::~LocalObjectAuditModule() = default;

void LocalObjectAuditModule::performOperation(ContextOperation *context, OperationType code, ElementData *data,
                                              int flag)
{
    Dispatch::Setup setup(this);
    setup.list = list();
    setup.takesUpdate = &AuditDispatch::isValidAuditData;
    setup.asksForChange = &AuditDispatch::isAuditData;
    setup.prepare = [this](int requestFlag) { AuditDispatch::refreshDefault(defaultElement(), requestFlag); };
    setup.attachSupplement = [this](Element *objectNode) { attachNode(objectNode); };
    setup.dropSupplement = [this](Element *node) { dropNode(node); };
    Dispatch::run(findRow(context, code), setup, context, code, data, flag);
}

void LocalObjectAuditModule::attachNode(Element *objectNode)
{
    // Owned by the object node, which deletes it with itself.
    Element *node = newAuditNode();
    node->setTitle(objectNode->title());
    objectNode->append(node);
}

void LocalObjectAuditModule::dropNode(Element *node)
{
    // Out of the tree at once; deleted once the console's call has returned,
    // since the request came through the node itself.
    if (TreeNode *parent = node->parentNode())
        parent->removeOne(node);
    node->deleteLater();
}
