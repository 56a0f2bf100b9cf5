#pragma once

#include "capabilitieselementdata.h"
#include "ordinaryelement.h"

// A user with personal capabilities, an item of CapabilitiesUsersElement.
// Its title is the user's login name and its data a CapabilitiesElementData.
class TESK_FRAMEWORK_EXPORT CapabilitiesObjectElement : public OrdinaryElement
{
    Q_OBJECT
public:
    CapabilitiesObjectElement(Module *module, AccessPredicate access);
    ~CapabilitiesObjectElement() override;

    // The element's data as CapabilitiesElementData, null when it has none
    // of that kind.
    CapabilitiesElementData *capabilitiesElementData() const;

    // An item is read (32), and, when editable, updated (64) and removed
    // (128): removing it drops the user's entry.
    OperationType availableOperations() const override;
};
