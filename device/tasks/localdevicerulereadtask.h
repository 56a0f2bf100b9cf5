#pragma once

#include "deviceitemkind.h"
#include "deviceitemreadtask.h"

// Reads one device access control rule in full (code 32 on a
// "LocalDeviceRule" node). Stored expressions that no longer parse are left
// out and reported (status 3).
class LocalDeviceRuleReadTask : public DeviceItemReadTask<DeviceRuleKind>
{
public:
    explicit LocalDeviceRuleReadTask(Element *element)
        : DeviceItemReadTask(element)
    {
    }
};
