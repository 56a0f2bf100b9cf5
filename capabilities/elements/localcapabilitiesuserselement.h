#pragma once

#include "capabilitiesuserselement.h"

// "Users with personal capabilities" under the local computer: one item per
// user with an entry in the capability database.
class LocalCapabilitiesUsersElement : public CapabilitiesUsersElement
{
    Q_OBJECT
public:
    LocalCapabilitiesUsersElement(Module *module, AccessPredicate access);
    ~LocalCapabilitiesUsersElement() override;

    // Its icon in column 0.
    QVariant data(int column, int role) const override;
    // "Users with personal capabilities".
    QString caption() const override;
};
