#pragma once

#include "ordinaryelement.h"

class DeviceLightElementData;

// One device access control record of the console's list; its data is a
// DeviceLightElementData.
class TESK_FRAMEWORK_EXPORT DeviceDeviceElement : public OrdinaryElement
{
    Q_OBJECT
public:
    DeviceDeviceElement(Module *module, AccessPredicate access);
    ~DeviceDeviceElement() override;

    // The node's data as a record's, else null.
    DeviceLightElementData *deviceLightElementData() const;

    // 32, plus update (64) and remove (128) when editable.
    OperationType availableOperations() const override;
};
