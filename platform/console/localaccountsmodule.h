#pragma once

#include "localaccountfile.h"
#include "module.h"

#include <QPointer>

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

    // Replaces the list's account nodes by nodes for accounts.
    void replaceAccountNodes(const QList<LocalAccount> &accounts);

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;

    static QString moduleName(LocalAccountFile::Kind kind);

private:
    void dropSupplements(TreeNode *accountNode);
    void dropAccountNodes();

    LocalAccountFile::Kind m_kind;
    LocalAccountsElement *m_list;
    QList<QPointer<Module>> m_supplements;
};
