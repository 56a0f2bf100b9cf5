#include "localcapabilitiesuserelement.h"

#include "capabilitieselementicon.h"
#include "capabilitiesicons.h"

LocalCapabilitiesUserElement::LocalCapabilitiesUserElement(Module *module, AccessPredicate access)
    : CapabilitiesObjectElement(module, access)
{
    setOperationType(QStringLiteral("LocalCapabilitiesUser"));
}

LocalCapabilitiesUserElement::~LocalCapabilitiesUserElement() = default;

QVariant LocalCapabilitiesUserElement::data(int column, int role) const
{
    // The 2 covers columns 0 and 1; an invalid variant means the request was not for this icon.
    const QVariant icon = capabilitiesElementIcon(column, role, 2, CapabilitiesIcons::User);
    return icon.isValid() ? icon : CapabilitiesObjectElement::data(column, role);
}

QString LocalCapabilitiesUserElement::caption() const
{
    return tr("User with personal capabilities: %1").arg(title());
}
