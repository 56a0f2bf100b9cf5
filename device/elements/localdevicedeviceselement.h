#pragma once

#include "devicedeviceselement.h"

// The list of device access control records ("LocalDeviceDevices") under
// "Devices and rules". It offers the commit code as well while editable.
class LocalDeviceDevicesElement : public DeviceDevicesElement
{
    Q_OBJECT
public:
    LocalDeviceDevicesElement(Module *module, AccessPredicate access);
    ~LocalDeviceDevicesElement() override;

    // "Device access control records".
    QString caption() const override;
    // The icon shows in column 0.
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
    // The list page for the view role, the item page ("LocalDeviceDevice")
    // for the others.
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    bool hasElementWidget(ElementWidgetRole role) const override;
};
