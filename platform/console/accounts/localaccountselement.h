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

    QString caption() const override;
    QVariant data(int column, int role) const override;

    static QString typeName(LocalAccountFile::Kind kind);

private:
    LocalAccountFile::Kind m_kind;
    QIcon m_icon;
};
