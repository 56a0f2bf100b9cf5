#pragma once

#include "localaccountfile.h"
#include "module.h"

#include <QPointer>

#include <memory>

class LocalAccountsElement;

// The console's module of the local users ("LocalUserModule") or groups
// ("LocalGroupModule"): the list node under "LocalComputer" and one node per
// account of the system root.
//
// The plug-ins' supplement modules (those whose parent module is this one)
// are told of every account node: code 1 with the node as context when the
// node appears, and code 2 on each of their nodes under it before the node
// is deleted, so that they keep no node of a vanished account.
class LocalAccountsModule : public Module
{
    Q_OBJECT
public:
    explicit LocalAccountsModule(LocalAccountFile::Kind kind, QObject *parent = nullptr);
    ~LocalAccountsModule() override;

    LocalAccountFile::Kind accountKind() const { return m_kind; }
    LocalAccountsElement *listElement() const { return m_list; }

    void setSupplementModules(const QList<Module *> &modules);
    QList<Module *> supplementModules() const;

    // Replaces the list's account nodes by nodes for accounts. The
    // supplement modules get code 1 on the new nodes a few thousand at a
    // time, in later turns of the event loop (TaskObserver::continueLater).
    // inFile: the number of accounts of the file when accounts are only
    // some of them (LocalAccountsElement::accountsInFile), else 0.
    void replaceAccountNodes(const QVector<LocalAccount> &accounts, int inFile = 0);

    // Reads the list for a command about the one account named name (a
    // script's path through it): the list, then read, holds only that
    // account's node, with its supplement nodes; the task is the list's
    // read as to its description, status and message. The window and any
    // command that shows the list read it whole (code 8).
    void readAccount(const QString &name);

    // The groups' module, told by the users' module of the groups a user
    // removal changed.
    void setGroupModule(LocalAccountsModule *groups) { m_groupModule = groups; }

    // After accountNode's account was taken out of the files: every
    // supplement module gets code 128 on the node (it drops the account's
    // settings), then code 2 on its nodes under it. For a user, the groups'
    // list forgets it as a member and loses removedGroups (its own group,
    // with the same steps for that group's node). The node itself is left
    // to the caller.
    void accountRemoved(Element *accountNode, const QStringList &removedGroups);

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

    static QString moduleName(LocalAccountFile::Kind kind);

private:
    void attachSupplements(const std::shared_ptr<QList<QPointer<Element>>> &nodes, int from);
    void dropSupplements(TreeNode *accountNode);
    void dropAccountNodes();
    void announceRemoval(Element *accountNode);
    void forgetMember(const QString &user, const QStringList &removedGroups);

    LocalAccountFile::Kind m_kind;
    LocalAccountsElement *m_list;
    QList<QPointer<Module>> m_supplements;
    QPointer<LocalAccountsModule> m_groupModule;
};
