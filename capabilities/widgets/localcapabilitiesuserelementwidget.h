#pragma once

#include "capabilitieselementwidget.h"

// The capabilities page of an item of "Users with personal capabilities".
class LocalCapabilitiesUserElementWidget : public CapabilitiesElementWidget
{
    Q_OBJECT
public:
    LocalCapabilitiesUserElementWidget(Module *module, AccessPredicate access);
    ~LocalCapabilitiesUserElementWidget() override;
};
