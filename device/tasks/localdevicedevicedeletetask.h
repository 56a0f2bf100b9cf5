#pragma once

#include "deviceitemdeletetask.h"
#include "deviceitemkind.h"

// Removes a device access control record (code 128 on a
// "LocalDeviceDevice" node); the task's data is a copy of the node's.
class LocalDeviceDeviceDeleteTask : public DeviceItemDeleteTask<DeviceRecordKind>
{
public:
    explicit LocalDeviceDeviceDeleteTask(Element *element)
        : DeviceItemDeleteTask(element)
    {
    }
};
