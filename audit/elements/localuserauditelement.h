#pragma once

#include "supplementelement.h"

// The "Audit" node that the user audit module hangs under each user node of
// the console; its title is the user's name.
class LocalUserAuditElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalUserAuditElement(Module *module, AccessPredicate access);
    ~LocalUserAuditElement() override;

    // "Audit" as its text and tool tip in column 0, with its icon.
    QVariant data(int column, int role) const override;
    // "User audit settings: %1" with the user's name.
    QString caption() const override;
};
