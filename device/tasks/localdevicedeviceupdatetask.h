#pragma once

#include "deviceitemkind.h"
#include "deviceitemupdatetask.h"

// Changes a device access control record (code 64 on a "LocalDeviceDevice"
// node), renaming it when the data's name differs from the node's.
class LocalDeviceDeviceUpdateTask : public DeviceItemUpdateTask<DeviceRecordKind>
{
public:
    LocalDeviceDeviceUpdateTask(Element *element, const ElementData *data)
        : DeviceItemUpdateTask(element, data)
    {
    }
};
