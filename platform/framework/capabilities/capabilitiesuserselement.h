#pragma once

#include "containerelement.h"

// The console's list of users with personal capabilities: one
// CapabilitiesObjectElement per user that has an entry in the capability
// database.
class TESK_FRAMEWORK_EXPORT CapabilitiesUsersElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Capabilities"; the plug-in's class names the node.
    CapabilitiesUsersElement(Module *module, AccessPredicate access);
    ~CapabilitiesUsersElement() override;
};
