#pragma once

#include "deviceitemkind.h"
#include "deviceitemsreadtask.h"

// Reads the device access control records (code 8 on "LocalDeviceDevices"):
// one DeviceLightElementData per stored record, in name order.
class LocalDeviceDevicesReadTask : public DeviceItemsReadTask<DeviceRecordKind>
{
public:
    LocalDeviceDevicesReadTask(Element *element, const ElementData *data)
        : DeviceItemsReadTask(element, data)
    {
    }
};
