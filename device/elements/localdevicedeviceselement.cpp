#include "localdevicedeviceselement.h"

#include "deviceelementsupport.h"
#include "deviceicons.h"

LocalDeviceDevicesElement::LocalDeviceDevicesElement(Module *module, AccessPredicate access)
    : DeviceDevicesElement(module, access)
{
    setElementName(QStringLiteral("LocalDeviceDevices"));
    setParentElementName(QStringLiteral("LocalDevice"));
    setLevel(3);
    setOperationType(QStringLiteral("LocalDeviceDevices"));
}

LocalDeviceDevicesElement::~LocalDeviceDevicesElement() = default;

QString LocalDeviceDevicesElement::caption() const
{
    return tr("Device access control records");
}

QVariant LocalDeviceDevicesElement::data(int column, int role) const
{
    // An invalid variant means the helper has no icon for this column and role. The base class
    // must then answer, or its own data for those roles would be lost.
    const QVariant icon = DeviceElementSupport::icon(column, role, 1, DeviceIcons::Devices);
    return icon.isValid() ? icon : DeviceDevicesElement::data(column, role);
}

OperationType LocalDeviceDevicesElement::availableOperations() const
{
    return DeviceElementSupport::withCommit(*this, DeviceDevicesElement::availableOperations());
}

ElementWidget *LocalDeviceDevicesElement::elementWidget(ElementWidgetRole role) const
{
    return DeviceElementSupport::listPage(*this, role, QStringLiteral("LocalDeviceDevice"));
}

bool LocalDeviceDevicesElement::hasElementWidget(ElementWidgetRole role) const
{
    return DeviceElementSupport::hasListPage(*this, role, QStringLiteral("LocalDeviceDevice"));
}
