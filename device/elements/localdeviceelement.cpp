/*
 * Describes the grouping node above the two lists: names, level, a fixed title and an icon. Data
 * requests that the icon helper does not answer go to Element.
 */
#include "localdeviceelement.h"

#include "deviceelementsupport.h"
#include "deviceicons.h"

LocalDeviceElement::LocalDeviceElement(Module *module, AccessPredicate access)
    : Element(module, access, PlainKind)
{
    setElementName(QStringLiteral("LocalDevice"));
    setParentElementName(QStringLiteral("LocalComputer"));
    // The two list elements name LocalDevice as their parent and take level 3, one below this.
    setLevel(2);
    setOperationType(QStringLiteral("LocalDevice"));
    setTitle(tr("Devices and rules"));
}

LocalDeviceElement::~LocalDeviceElement() = default;

QString LocalDeviceElement::caption() const
{
    return tr("Device access control records and rules");
}

QVariant LocalDeviceElement::data(int column, int role) const
{
    const QVariant icon = DeviceElementSupport::icon(column, role, 1, DeviceIcons::RulesDevice);
    return icon.isValid() ? icon : Element::data(column, role);
}
