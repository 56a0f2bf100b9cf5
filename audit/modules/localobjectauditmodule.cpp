#include "localobjectauditmodule.h"

#include "auditdispatch.h"

#include "auditelementdata.h"
#include "element.h"
#include "plugin.h"
#include "taskobserver.h"

using AuditDispatch::Step;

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
    Element *element = context ? context->elementContext() : nullptr;
    const AuditDispatch::Row *row = element && context->contextType() == ContextOperation::ElementContextType
        ? findRow(context->elementType(), code)
        : nullptr;
    if (!row) {
        Module::performOperation(context, code, nullptr, flag);
        return;
    }

    AuditDispatch::TaskMaker maker = row->makeTask;
    switch (row->step) {
    case Step::DropNode:
        // The node goes without the base.
        dropNode(element);
        return;
    case Step::AttachNode:
        attachNode(element);
        Module::performOperation(context, code, nullptr, flag);
        return;
    case Step::ReadObject:
        Module::performOperation(context, code, nullptr, flag);
        AuditDispatch::refreshDefault(defaultElement(), flag);
        break;
    case Step::UpdateOrDrop:
        Module::performOperation(context, code, nullptr, flag);
        // Without audit data the page sent nothing to store or drop.
        if (!dynamic_cast<const AuditElementData *>(data))
            return;
        if (!AuditDispatch::isValidAuditData(data))
            maker = row->makeDropTask;
        break;
    case Step::Task:
        Module::performOperation(context, code, nullptr, flag);
        break;
    }
    if (maker)
        TaskObserver::instance(nullptr)->performTask(maker({element, data, list()}));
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
