/*
 * Serves the requests on one list of accounts and its nodes: performOperation() looks the request
 * up in a table and starts the matching task, or leaves it to the base class.
 * replaceAccountNodes() rebuilds the list, and the supplement modules then attach nodes of their
 * own to the accounts, in batches spread over the event loop. Before an account node goes, those
 * supplement nodes are dropped through their modules. When a user is removed, the group module, if
 * set, is told to correct its member lists.
 */
#include "localaccountsmodule.h"

#include "localaccountdeletetask.h"
#include "localaccountelement.h"
#include "localaccountelementwidget.h"
#include "localaccountreadtask.h"
#include "localaccountselement.h"
#include "localaccountsreadtask.h"
#include "supplementelementselementwidget.h"
#include "taskobserver.h"

#include <memory>

namespace {

// What the module does for a request: the element's role in the module (the
// list or an account node), the code, and the task it starts.
struct DispatchRow
{
    bool list;
    OperationType code;
    AbstractTask *(*makeTask)(LocalAccountsModule *module, Element *element);
};

// Code and role must both match. A request to read the children of an account node, for instance,
// finds no row and goes to the base class.
const DispatchRow dispatchTable[] = {
    {true, Operation::ReadChildren,
     [](LocalAccountsModule *module, Element *element) -> AbstractTask * {
         return new LocalAccountsReadTask(element, module->accountKind());
     }},
    {false, Operation::ReadElement,
     [](LocalAccountsModule *module, Element *element) -> AbstractTask * {
         return new LocalAccountReadTask(element, module->accountKind());
     }},
    {false, Operation::Remove,
     [](LocalAccountsModule *module, Element *element) -> AbstractTask * {
         return new LocalAccountDeleteTask(element, module->accountKind());
     }},
};

} // namespace

LocalAccountsModule::LocalAccountsModule(LocalAccountFile::Kind kind, QObject *parent)
    : Module(moduleName(kind), parent, true)
    , m_kind(kind)
    , m_list(new LocalAccountsElement(this, kind))
{
    setParentModuleName(QStringLiteral("LocalComputerModule"));
    setLevel(2);
    setData(QStringLiteral("description"),
            kind == LocalAccountFile::Users ? tr("Local users of the computer") : tr("Local groups of the computer"));
    appendElement(m_list);

    const QString title = kind == LocalAccountFile::Users ? tr("Users") : tr("Groups");
    // The captures of kind and title are by value, so the factory does not depend on the
    // constructor's arguments still being there.
    insertElementWidget([this, kind, title] {
        return std::make_unique<SupplementElementsElementWidget>(this, Module::isAdministrator,
                                                                 LocalAccountsElement::typeName(kind), title);
    });
    insertElementWidget([this, kind] { return std::make_unique<LocalAccountElementWidget>(this, kind); });
    connectElementWidgets();
}

LocalAccountsModule::~LocalAccountsModule()
{
    // The supplement nodes go through their modules while those still live.
    dropAccountNodes();
}

QString LocalAccountsModule::moduleName(LocalAccountFile::Kind kind)
{
    return kind == LocalAccountFile::Users ? QStringLiteral("LocalUserModule") : QStringLiteral("LocalGroupModule");
}

void LocalAccountsModule::setSupplementModules(const QList<Module *> &modules)
{
    m_supplements.clear();
    for (Module *module : modules) {
        // The module must not be its own supplement: announceRemoval() would send Remove back to
        // it, and the table would start another delete task for the account.
        if (module && module != this)
            m_supplements.append(module);
    }
}

QList<Module *> LocalAccountsModule::supplementModules() const
{
    QList<Module *> modules;
    for (const QPointer<Module> &module : m_supplements) {
        // The pointers turn null when a module is deleted, so callers get only modules that still
        // exist.
        if (module)
            modules.append(module.data());
    }
    return modules;
}

void LocalAccountsModule::dropSupplements(TreeNode *accountNode)
{
    const QList<Module *> live = supplementModules();
    QList<QPointer<Element>> nodes;
    for (TreeNode *child : accountNode->childNodes()) {
        auto *element = qobject_cast<Element *>(child);
        // Only children of a live supplement module are asked to go; other children of the account
        // stay.
        if (element && live.contains(element->module()))
            nodes.append(element);
    }
    // A module may delete its node on code 2, so the list is taken first.
    for (const QPointer<Element> &node : qAsConst(nodes)) {
        // Dropping one node may delete another of the list as well; its guarded pointer is null by
        // then and is passed over.
        if (node)
            node->performOperation(Operation::DropSupplement, nullptr, 0);
    }
}

void LocalAccountsModule::dropAccountNodes()
{
    // Out of the list in one step first: the views forget the accounts at
    // once, not each supplement of each account in turn.
    const QList<TreeNode *> nodes = m_list->takeChildren();
    for (TreeNode *node : nodes)
        dropSupplements(node);
    for (TreeNode *node : nodes) {
        node->clearDeleteAll();
        // The nodes are deleted only after the supplements of all of them are dropped. A node with
        // a QObject parent is left to that parent, which deletes its children itself.
        if (!node->QObject::parent())
            delete node;
    }
}

void LocalAccountsModule::replaceAccountNodes(const QVector<LocalAccount> &accounts, int inFile)
{
    dropAccountNodes();
    // Set before the nodes are appended, so that whoever asks for the count while they appear gets
    // the new one.
    m_list->setAccountsInFile(inFile);
    QList<TreeNode *> nodes;
    for (const LocalAccount &account : accounts)
        nodes.append(new LocalAccountElement(this, m_kind, account));
    m_list->append(nodes);
    // The list is shared because it must outlive this call, until the last batch has run. Its
    // guarded pointers turn null for nodes deleted in between, also when a newer read replaces
    // them all.
    auto pending = std::make_shared<QList<QPointer<Element>>>();
    pending->reserve(nodes.size());
    for (TreeNode *node : qAsConst(nodes))
        pending->append(static_cast<Element *>(node));
    // The first batch runs at once, within this call; only the later ones wait for the event loop.
    attachSupplements(pending, 0);
}

void LocalAccountsModule::attachSupplements(const std::shared_ptr<QList<QPointer<Element>>> &nodes, int from)
{
    // A few thousand accounts per turn of the event loop: with 100,000 users
    // and a node from each supplement module, the window would not answer
    // for seconds otherwise. A node removed meanwhile is passed over.
    constexpr int accountsPerTurn = 2000;
    // With 4,500 nodes the turns cover 0 to 1999, 2000 to 3999 and 4000 to 4499. An empty list
    // gives end 0, and nothing is scheduled.
    const int end = qMin(from + accountsPerTurn, nodes->size());
    // Fetched anew in each turn, since a module may have been deleted since the last one.
    const QList<Module *> supplements = supplementModules();
    for (int i = from; i < end; ++i) {
        Element *element = nodes->at(i).data();
        if (!element)
            continue;
        for (Module *module : supplements)
            module->performOperation(element, Operation::AttachSupplement, nullptr, 0);
    }
    if (end < nodes->size())
        TaskObserver::instance(nullptr)->continueLater(this, [this, nodes, end]() { attachSupplements(nodes, end); });
}

void LocalAccountsModule::performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Element *element = context ? context->elementContext() : nullptr;
    if (element) {
        // The list is known by its pointer, an account node by its type name, which differs
        // between users and groups. Without a context or an element the request goes straight to
        // the base class.
        const bool isList = element == m_list;
        const bool isAccount = element->elementType() == LocalAccountElement::typeName(m_kind);
        for (const DispatchRow &row : dispatchTable) {
            if (row.code != code || (row.list ? !isList : !isAccount))
                continue;
            // For a request in the table the base class comes first, with null in place of data,
            // and the task after it. The return keeps the call at the end of the method from
            // passing the same request on twice.
            Module::performOperation(context, code, nullptr, flag);
            TaskObserver::instance(nullptr)->performTask(row.makeTask(this, element));
            return;
        }
    }
    Module::performOperation(context, code, data, flag);
}

void LocalAccountsModule::readAccount(const QString &name)
{
    // As the dispatch does for code 8 on the list, with the one-account task.
    Module::performOperation(m_list, Operation::ReadChildren, nullptr, 0);
    TaskObserver::instance(nullptr)->performTask(new LocalAccountsReadTask(m_list, m_kind, name));
}

void LocalAccountsModule::announceRemoval(Element *accountNode)
{
    // The supplement modules hear of the removal while the account node and their own nodes on it
    // still exist; only then are their nodes dropped.
    for (Module *module : supplementModules())
        module->performOperation(accountNode, Operation::Remove, nullptr, 0);
    dropSupplements(accountNode);
}

void LocalAccountsModule::accountRemoved(Element *accountNode, const QStringList &removedGroups)
{
    announceRemoval(accountNode);
    if (m_kind == LocalAccountFile::Users && m_groupModule)
        m_groupModule->forgetMember(accountNode->title(), removedGroups);
}

void LocalAccountsModule::forgetMember(const QString &user, const QStringList &removedGroups)
{
    // A copy of the list, because removeOne() below changes the children during the loop.
    const QList<TreeNode *> nodes = m_list->childNodes();
    for (TreeNode *node : nodes) {
        auto *group = qobject_cast<Element *>(node);
        if (!group)
            continue;
        if (removedGroups.contains(group->title())) {
            announceRemoval(group);
            m_list->removeOne(group);
            // Taken out of the list at once but deleted only from the event loop, so code still
            // running on the node does not lose it.
            group->deleteLater();
            continue;
        }
        const ElementData *data = group->elementData();
        QStringList members = data ? data->property(QStringLiteral("members")).toStringList() : QStringList();
        // A group without element data has an empty member list and ends here, so data is not null
        // below. Groups that do not name the user keep their data and send no change signal.
        if (members.removeAll(user) == 0)
            continue;
        // The current data is const, so the shorter list goes into a clone that replaces it:
        // "ann", "bob" becomes "ann" without reading the file again.
        ElementData *patched = data->clone();
        patched->setProperty(QStringLiteral("members"), members);
        group->setElementData(patched);
        group->emitNodeDataChanged();
    }
}
