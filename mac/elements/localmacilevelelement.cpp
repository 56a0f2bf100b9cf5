#include "localmacilevelelement.h"

#include "macelementsupport.h"
#include "macicons.h"

LocalMacILevelElement::LocalMacILevelElement(Module *module, AccessPredicate access)
    : MacILevelElement(module, access)
{
    setOperationType(QStringLiteral("LocalMacILevel"));
}

LocalMacILevelElement::~LocalMacILevelElement() = default;

QVariant LocalMacILevelElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 2, MacIcons::ILevel);
    return icon.isValid() ? icon : MacILevelElement::data(column, role);
}

QString LocalMacILevelElement::caption() const
{
    const MacElementData *mac = macElementData();
    return tr("MIC integrity level: %1:%2").arg(title(), mac ? mac->synonym() : QString());
}
