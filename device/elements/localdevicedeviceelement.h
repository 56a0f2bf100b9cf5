#pragma once

#include "devicedeviceelement.h"

// One device access control record ("LocalDeviceDevice"), made by the list read
// and the create task, titled with the record's name. Its icon shows whether
// the record is enabled.
class LocalDeviceDeviceElement : public DeviceDeviceElement
{
    Q_OBJECT
public:
    LocalDeviceDeviceElement(Module *module, AccessPredicate access);
    ~LocalDeviceDeviceElement() override;

    // "Device access control record: %1" with the title.
    QString caption() const override;
    // The enabled or disabled icon in columns 0 and 1.
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
};
