#pragma once

#include "containerelement.h"
#include "localaccountfile.h"

#include <QIcon>

// The list of the system root's users ("LocalUsers") or groups
// ("LocalGroups") under "LocalComputer". Reading it (code 8) replaces its
// account nodes.
class LocalAccountsElement : public ContainerElement
{
    Q_OBJECT
public:
    LocalAccountsElement(Module *module, LocalAccountFile::Kind kind);

    LocalAccountFile::Kind accountKind() const { return m_kind; }

    // After a read for one account (LocalAccountsModule::readAccount): the
    // number of accounts the file holds, of which the list has one node at
    // most; 0 when the list has a node for every account. What depends on
    // the other accounts (whether an account's operation type is shared)
    // asks this.
    int accountsInFile() const { return m_accountsInFile; }
    void setAccountsInFile(int count) { m_accountsInFile = count; }

    QString caption() const override;
    QVariant data(int column, int role) const override;

    static QString typeName(LocalAccountFile::Kind kind);

private:
    LocalAccountFile::Kind m_kind;
    QIcon m_icon;
    int m_accountsInFile = 0;
};
