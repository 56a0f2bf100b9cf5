#include "localmaclevelselement.h"

#include "macelementsupport.h"
#include "macicons.h"

LocalMacLevelsElement::LocalMacLevelsElement(Module *module, AccessPredicate access)
    : MacLevelsElement(module, access)
{
    setElementName(QStringLiteral("LocalMacLevels"));
    setParentElementName(QStringLiteral("LocalMac"));
    setLevel(3);
    setOperationType(elementName());
}

LocalMacLevelsElement::~LocalMacLevelsElement() = default;

QVariant LocalMacLevelsElement::data(int column, int role) const
{
    // One column only, while the item elements show their icon in two.
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::Levels);
    return icon.isValid() ? icon : MacLevelsElement::data(column, role);
}

ElementWidget *LocalMacLevelsElement::elementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::listPage(this, role, QStringLiteral("LocalMacLevel"), MacElementSupport::isMacEnabled());
}

OperationType LocalMacLevelsElement::availableOperations() const
{
    if (!MacElementSupport::isMacEnabled())
        return Operation::ReadChildren;
    return MacLevelsElement::availableOperations();
}

QString LocalMacLevelsElement::caption() const
{
    return tr("MAC levels");
}

bool LocalMacLevelsElement::hasElementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::hasListPage(this, role, QStringLiteral("LocalMacLevel"));
}
