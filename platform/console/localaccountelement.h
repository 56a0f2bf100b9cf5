#pragma once

#include "localaccountfile.h"
#include "ordinaryelement.h"

#include <QIcon>

// One user ("LocalUser") or group ("LocalGroup") of the system root, titled
// with its name. Supplement modules of the plug-ins hang their nodes under
// it. The console reads accounts but does not change them, so the node
// offers reading only.
class LocalAccountElement : public OrdinaryElement
{
    Q_OBJECT
public:
    LocalAccountElement(Module *module, LocalAccountFile::Kind kind, const LocalAccount &account);

    LocalAccountFile::Kind accountKind() const { return m_kind; }

    QString caption() const override;
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override { return Operation::ReadElement; }

    static QString typeName(LocalAccountFile::Kind kind);

private:
    LocalAccountFile::Kind m_kind;
    QIcon m_icon;
};
