/*
 * Exposes a tree node's data as a device record and derives the operations it offers from the
 * user's right to edit.
 */
#include "devicedeviceelement.h"

#include "devicelightelementdata.h"

DeviceDeviceElement::DeviceDeviceElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
}

DeviceDeviceElement::~DeviceDeviceElement() = default;

DeviceLightElementData *DeviceDeviceElement::deviceLightElementData() const
{
    // The cast yields null for missing data as well as for data of another kind.
    return dynamic_cast<DeviceLightElementData *>(elementData());
}

OperationType DeviceDeviceElement::availableOperations() const
{
    if (!isEditable())
        return Operation::ReadElement;
    return Operation::ReadElement | Operation::Update | Operation::Remove;
}
