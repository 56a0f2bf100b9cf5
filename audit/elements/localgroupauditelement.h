#pragma once

#include "supplementelement.h"

// The "Audit" node that the group audit module hangs under each group node of
// the console; its title is the group's name.
class LocalGroupAuditElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalGroupAuditElement(Module *module, AccessPredicate access);
    ~LocalGroupAuditElement() override;

    // "Audit" as its text and tool tip in column 0, with its icon.
    QVariant data(int column, int role) const override;
    // "Group audit settings: %1" with the group's name.
    QString caption() const override;
};
