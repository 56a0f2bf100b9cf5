#pragma once

#include "localaccountfile.h"
#include "ordinaryelement.h"

#include <QIcon>

// One user ("LocalUser") or group ("LocalGroup") of the system root, titled
// with its name. Supplement modules of the plug-ins hang their nodes under
// it. The node offers reading, and removal (the account and, through the
// supplement modules, its settings in every plug-in) to an administrator.
class LocalAccountElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalAccountElement(Module *module, LocalAccountFile::Kind kind, const LocalAccount &account);

    LocalAccountFile::Kind accountKind() const { return m_kind; }

    QString caption() const override;
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
    QString questionForRemove() const override;

    static QString typeName(LocalAccountFile::Kind kind);

private:
    LocalAccountFile::Kind m_kind;
    QIcon m_icon;
};
