#include "localdeviceruleselement.h"

#include "deviceelementsupport.h"
#include "deviceicons.h"

LocalDeviceRulesElement::LocalDeviceRulesElement(Module *module, AccessPredicate access)
    : DeviceRulesElement(module, access)
{
    setElementName(QStringLiteral("LocalDeviceRules"));
    setParentElementName(QStringLiteral("LocalDevice"));
    setLevel(3);
    setOperationType(QStringLiteral("LocalDeviceRules"));
}

LocalDeviceRulesElement::~LocalDeviceRulesElement() = default;

QString LocalDeviceRulesElement::caption() const
{
    return tr("Device access control rules");
}

QVariant LocalDeviceRulesElement::data(int column, int role) const
{
    // The helper answers for its own column and role only; an invalid result passes the request on
    // to the base class.
    const QVariant icon = DeviceElementSupport::icon(column, role, 1, DeviceIcons::Rules);
    return icon.isValid() ? icon : DeviceRulesElement::data(column, role);
}

OperationType LocalDeviceRulesElement::availableOperations() const
{
    return DeviceElementSupport::withCommit(*this, DeviceRulesElement::availableOperations());
}

ElementWidget *LocalDeviceRulesElement::elementWidget(ElementWidgetRole role) const
{
    // The module's create row for rules carries this same type name, so the two have to stay
    // equal.
    return DeviceElementSupport::listPage(*this, role, QStringLiteral("LocalDeviceRule"));
}

bool LocalDeviceRulesElement::hasElementWidget(ElementWidgetRole role) const
{
    return DeviceElementSupport::hasListPage(*this, role, QStringLiteral("LocalDeviceRule"));
}
