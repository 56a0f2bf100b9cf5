/*
 * Builds a small tree of audit nodes for tests and records the operation requests that its module
 * emits. The constructor hands the fixed nodes to the module and hangs an audit node under each of
 * the two account nodes. Account nodes are not given to the module but tracked in m_objectNodes,
 * which the destructor empties of live nodes. Tests add list items afterwards with addItem().
 */
#include "audittesttree.h"

#include "auditelementdata.h"
#include "localauditgroupelement.h"
#include "localaudituserelement.h"
#include "localgroupauditelement.h"
#include "localuserauditelement.h"

namespace {

// Type serves as both element name and operation type. The constructor's initialisers call this
// with &module, which works because the header declares module before the nodes.
template<class Node> Node *fixedNode(Module *module, const QString &type)
{
    auto *node = new Node(module, &Module::isAdministrator);
    node->setElementName(type);
    node->setOperationType(type);
    module->appendElement(node);
    return node;
}

} // namespace

AuditTestTree::AuditTestTree(bool paranoid)
    : module(QStringLiteral("LocalAuditModule"), nullptr)
    , defaultNode(fixedNode<OrdinaryElement>(&module, QStringLiteral("LocalAudit")))
    , users(fixedNode<ContainerElement>(&module, QStringLiteral("LocalAuditUsers")))
    , groups(fixedNode<ContainerElement>(&module, QStringLiteral("LocalAuditGroups")))
    , userNode(objectNode(QStringLiteral("LocalUser"), QStringLiteral("alice")))
    , userAudit(new LocalUserAuditElement(&module, &Module::isAdministrator))
    , groupNode(objectNode(QStringLiteral("LocalGroup"), QStringLiteral("auditors")))
    , groupAudit(new LocalGroupAuditElement(&module, &Module::isAdministrator))
{
    module.setData(QStringLiteral("paranoid"), paranoid);
    // The audit node carries the title of its account, so both say "alice" or "auditors".
    userAudit->setTitle(userNode->title());
    userNode->append(userAudit);
    groupAudit->setTitle(groupNode->title());
    groupNode->append(groupAudit);
    connect(&module, &Module::operationRequested, this,
            [this](ContextOperation *context, OperationType code, int flag) {
                // A request with code 5 and flag 0 from a "LocalUser" node is kept as "LocalUser 5
                // 0".
                requests.append(QStringLiteral("%1 %2 %3").arg(context->elementType()).arg(code).arg(flag));
            });
}

// The body runs before the members go, so module still exists while these nodes are deleted. A
// node that a test deleted has left a null QPointer, and deleting null does nothing.
AuditTestTree::~AuditTestTree()
{
    // The account nodes stand for the console's, which the console deletes;
    // here the tree does (with the nodes under them), unless a test already
    // did.
    for (const QPointer<OrdinaryElement> &node : qAsConst(m_objectNodes))
        delete node.data();
}

// Unlike fixedNode(), this sets no element name.
OrdinaryElement *AuditTestTree::objectNode(const QString &type, const QString &title)
{
    auto *node = new OrdinaryElement(&module, &Module::isAdministrator);
    m_objectNodes.append(node);
    node->setOperationType(type);
    node->setTitle(title);
    return node;
}

// Every list other than users gets a group item. Title and audit data carry the same name, and the
// item is filled before it joins the list.
Element *AuditTestTree::addItem(ContainerElement *list, const QString &name, quint64 success, quint64 failure)
{
    Element *item = nullptr;
    if (list == users)
        item = new LocalAuditUserElement(&module, &Module::isAdministrator);
    else
        item = new LocalAuditGroupElement(&module, &Module::isAdministrator);
    auto *data = new AuditElementData(name);
    data->setSuccessAudit(success);
    data->setFailAudit(failure);
    item->setTitle(name);
    item->setElementData(data);
    list->append(item);
    return item;
}
