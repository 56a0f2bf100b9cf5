#pragma once

#include "supplementelement.h"

class LocalUserSummaryModule;

// The "Security summary" node the console hangs under every user node: a
// read-only page with everything that applies to the user, from every
// plug-in (UserSecuritySummary). Titled with the user's name, as the
// plug-ins' nodes under a user are; it offers reading only.
class LocalUserSummaryElement : public SupplementElement
{
    Q_OBJECT
public:
    explicit LocalUserSummaryElement(LocalUserSummaryModule *module);

    static QString typeName();

    QString caption() const override;
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
};
