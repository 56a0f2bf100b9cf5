#include "localusercapabilitieselement.h"

#include "capabilitieselementicon.h"
#include "capabilitiesicons.h"
#include "captiontemplate.h"

LocalUserCapabilitiesElement::LocalUserCapabilitiesElement(Module *module, AccessPredicate access)
    : SupplementElement(module, access)
{
    setOperationType(QStringLiteral("LocalUserCapabilities"));
}

LocalUserCapabilitiesElement::~LocalUserCapabilitiesElement() = default;

QVariant LocalUserCapabilitiesElement::data(int column, int role) const
{
    const QVariant icon = capabilitiesElementIcon(column, role, 1, CapabilitiesIcons::UserNode);
    if (icon.isValid())
        return icon;
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Capabilities");
    return SupplementElement::data(column, role);
}

QString LocalUserCapabilitiesElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("Capabilities local user: %1"));
    return text.arg(title());
}
