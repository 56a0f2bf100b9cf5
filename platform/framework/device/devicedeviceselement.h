#pragma once

#include "containerelement.h"

// The console's list of device access control devices: its items are
// DeviceDeviceElement nodes, which the plug-in's read and create tasks make.
class TESK_FRAMEWORK_EXPORT DeviceDevicesElement : public ContainerElement
{
    Q_OBJECT
public:
    // Titled "Devices"; the plug-in's class names the node.
    DeviceDevicesElement(Module *module, AccessPredicate access);
    ~DeviceDevicesElement() override;
};
