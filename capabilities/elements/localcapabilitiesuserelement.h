#pragma once

#include "capabilitiesobjectelement.h"

// A user with personal capabilities, an item of "Users with personal
// capabilities"; its title is the user's name, set by the task that makes
// the node.
class LocalCapabilitiesUserElement : public CapabilitiesObjectElement
{
    Q_OBJECT
public:
    LocalCapabilitiesUserElement(Module *module, AccessPredicate access);
    ~LocalCapabilitiesUserElement() override;

    // Its icon in columns 0 and 1.
    QVariant data(int column, int role) const override;
    // "User with personal capabilities: %1" with the user's name.
    QString caption() const override;
};
