#pragma once

#include "deviceitemcreatetask.h"
#include "deviceitemkind.h"

// Creates a device access control rule (code 4 from the "LocalDeviceRule"
// page); the element is the rules list.
class LocalDeviceRuleCreateTask : public DeviceItemCreateTask<DeviceRuleKind>
{
public:
    LocalDeviceRuleCreateTask(Element *element, const ElementData *data)
        : DeviceItemCreateTask(element, data)
    {
    }
};
