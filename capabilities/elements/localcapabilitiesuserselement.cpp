#include "localcapabilitiesuserselement.h"

#include "capabilitieselementicon.h"
#include "capabilitiesicons.h"

LocalCapabilitiesUsersElement::LocalCapabilitiesUsersElement(Module *module, AccessPredicate access)
    : CapabilitiesUsersElement(module, access)
{
    setElementName(QStringLiteral("LocalCapabilitiesUsers"));
    setParentElementName(QStringLiteral("LocalComputer"));
    setLevel(2);
    setOperationType(elementName());
    setTitle(tr("Capabilities"));
}

LocalCapabilitiesUsersElement::~LocalCapabilitiesUsersElement() = default;

QVariant LocalCapabilitiesUsersElement::data(int column, int role) const
{
    const QVariant icon = capabilitiesElementIcon(column, role, 1, CapabilitiesIcons::Users);
    return icon.isValid() ? icon : CapabilitiesUsersElement::data(column, role);
}

QString LocalCapabilitiesUsersElement::caption() const
{
    return tr("Users with personal capabilities");
}
