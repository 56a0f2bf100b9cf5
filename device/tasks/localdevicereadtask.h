#pragma once

#include "deviceitemkind.h"
#include "deviceitemreadtask.h"

// Reads one device access control record in full (code 32 on a
// "LocalDeviceDevice" node). The task's data is a DeviceHeavyElementData
// whose light part is the node's; the read fills the rest. Stored
// expressions that no longer parse are left out and reported (status 3).
class LocalDeviceReadTask : public DeviceItemReadTask<DeviceRecordKind>
{
public:
    explicit LocalDeviceReadTask(Element *element)
        : DeviceItemReadTask(element)
    {
    }
};
