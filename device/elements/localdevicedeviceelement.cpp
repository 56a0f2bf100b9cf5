/*
 * Shows one device access record in the tree, with an icon that follows its enabled state. Icon
 * and operations go through the shared device helpers, and other requests fall back to the base
 * element.
 */
#include "localdevicedeviceelement.h"

#include "captiontemplate.h"
#include "deviceelementsupport.h"
#include "deviceicons.h"
#include "devicelightelementdata.h"

LocalDeviceDeviceElement::LocalDeviceDeviceElement(Module *module, AccessPredicate access)
    : DeviceDeviceElement(module, access)
{
    setOperationType(QStringLiteral("LocalDeviceDevice"));
}

LocalDeviceDeviceElement::~LocalDeviceDeviceElement() = default;

QString LocalDeviceDeviceElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("Device access control record: %1"));
    return text.arg(title());
}

QVariant LocalDeviceDeviceElement::data(int column, int role) const
{
    // Without record data the state is unknown, so no on or off icon is chosen and the base
    // answers.
    if (const DeviceLightElementData *item = deviceLightElementData()) {
        const char *key = item->isEnabled() ? DeviceIcons::DeviceOn : DeviceIcons::DeviceOff;
        const QVariant icon = DeviceElementSupport::icon(column, role, 2, key);
        if (icon.isValid())
            return icon;
    }
    return DeviceDeviceElement::data(column, role);
}

OperationType LocalDeviceDeviceElement::availableOperations() const
{
    // Commit is added to the base's operations only while the element is editable, so the result
    // can change with its state.
    return DeviceElementSupport::withCommit(*this, DeviceDeviceElement::availableOperations());
}
