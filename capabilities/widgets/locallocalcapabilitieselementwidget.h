#pragma once

#include "capabilitieselementwidget.h"

// The capabilities page of the "Capabilities" node under a user of the
// console; it is also found by the console's user node type ("LocalUser").
class LocalLocalCapabilitiesElementWidget : public CapabilitiesElementWidget
{
    Q_OBJECT
public:
    LocalLocalCapabilitiesElementWidget(Module *module, AccessPredicate access);
    ~LocalLocalCapabilitiesElementWidget() override;
};
