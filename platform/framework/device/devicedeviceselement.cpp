/*
 * Sets up the container node for devices, with its translated title.
 */
#include "devicedeviceselement.h"

DeviceDevicesElement::DeviceDevicesElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Devices"));
}

DeviceDevicesElement::~DeviceDevicesElement() = default;
