#pragma once

#include "deviceitemkind.h"
#include "deviceitemsreadtask.h"

// Reads the device access control rules (code 8 on "LocalDeviceRules"):
// one RuleLightElementData per stored rule, in name order.
class LocalDeviceRulesReadTask : public DeviceItemsReadTask<DeviceRuleKind>
{
public:
    LocalDeviceRulesReadTask(Element *element, const ElementData *data)
        : DeviceItemsReadTask(element, data)
    {
    }
};
