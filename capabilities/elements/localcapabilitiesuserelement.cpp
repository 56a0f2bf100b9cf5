#include "localcapabilitiesuserelement.h"

#include "capabilitieselementicon.h"
#include "capabilitiesicons.h"
#include "captiontemplate.h"

LocalCapabilitiesUserElement::LocalCapabilitiesUserElement(Module *module, AccessPredicate access)
    : CapabilitiesObjectElement(module, access)
{
    setOperationType(QStringLiteral("LocalCapabilitiesUser"));
}

LocalCapabilitiesUserElement::~LocalCapabilitiesUserElement() = default;

QVariant LocalCapabilitiesUserElement::data(int column, int role) const
{
    const QVariant icon = capabilitiesElementIcon(column, role, 2, CapabilitiesIcons::User);
    return icon.isValid() ? icon : CapabilitiesObjectElement::data(column, role);
}

QString LocalCapabilitiesUserElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("User with personal capabilities: %1"));
    return text.arg(title());
}
