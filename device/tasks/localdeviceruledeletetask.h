#pragma once

#include "deviceitemdeletetask.h"
#include "deviceitemkind.h"

// Removes a device access control rule (code 128 on a "LocalDeviceRule"
// node); the task's data is a copy of the node's.
class LocalDeviceRuleDeleteTask : public DeviceItemDeleteTask<DeviceRuleKind>
{
public:
    explicit LocalDeviceRuleDeleteTask(Element *element)
        : DeviceItemDeleteTask(element)
    {
    }
};
