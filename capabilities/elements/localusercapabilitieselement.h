#pragma once

#include "supplementelement.h"

// The "Capabilities" node that LocalUserCapabilitiesModule hangs under each
// user node of the console; its title is the user's name.
class LocalUserCapabilitiesElement : public SupplementElement
{
    Q_OBJECT
public:
    LocalUserCapabilitiesElement(Module *module, AccessPredicate access);
    ~LocalUserCapabilitiesElement() override;

    // Shows "Capabilities" as its text and tool tip in column 0, with its
    // icon.
    QVariant data(int column, int role) const override;
    // "Capabilities local user: %1" with the user's name.
    QString caption() const override;
};
