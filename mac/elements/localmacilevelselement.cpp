#include "localmacilevelselement.h"

#include "macelementsupport.h"
#include "macicons.h"

LocalMacILevelsElement::LocalMacILevelsElement(Module *module, AccessPredicate access)
    : MacILevelsElement(module, access)
{
    setElementName(QStringLiteral("LocalMacILevels"));
    setParentElementName(QStringLiteral("LocalMac"));
    setLevel(3);
    setOperationType(elementName());
}

LocalMacILevelsElement::~LocalMacILevelsElement() = default;

QVariant LocalMacILevelsElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::ILevels);
    return icon.isValid() ? icon : MacILevelsElement::data(column, role);
}

ElementWidget *LocalMacILevelsElement::elementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::listPage(this, role, QStringLiteral("LocalMacILevel"), MacElementSupport::isMicEnabled());
}

QString LocalMacILevelsElement::caption() const
{
    return tr("MIC integrity levels");
}

bool LocalMacILevelsElement::hasElementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::hasListPage(this, role, QStringLiteral("LocalMacILevel"));
}
