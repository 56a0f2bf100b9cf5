#pragma once

#include "deviceitemkind.h"
#include "deviceitemupdatetask.h"

// Changes a device access control rule (code 64 on a "LocalDeviceRule"
// node), renaming it when the data's name differs from the node's.
class LocalDeviceRuleUpdateTask : public DeviceItemUpdateTask<DeviceRuleKind>
{
public:
    LocalDeviceRuleUpdateTask(Element *element, const ElementData *data)
        : DeviceItemUpdateTask(element, data)
    {
    }
};
