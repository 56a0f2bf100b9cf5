#pragma once

#include "deviceitemcreatetask.h"
#include "deviceitemkind.h"

// Creates a device access control record (code 4 from the
// "LocalDeviceDevice" page); the element is the records list. The library
// checks the name against the stored records.
class LocalDeviceDeviceCreateTask : public DeviceItemCreateTask<DeviceRecordKind>
{
public:
    LocalDeviceDeviceCreateTask(Element *element, const ElementData *data)
        : DeviceItemCreateTask(element, data)
    {
    }
};
