#include "localmaccategorieselement.h"

#include "macelementsupport.h"
#include "macicons.h"

LocalMacCategoriesElement::LocalMacCategoriesElement(Module *module, AccessPredicate access)
    : MacCategoriesElement(module, access)
{
    setElementName(QStringLiteral("LocalMacCategories"));
    setParentElementName(QStringLiteral("LocalMac"));
    setLevel(3);
    // Reads back the name set above, so setElementName() must come first; listPage() later looks
    // up the list's own page by this operation type.
    setOperationType(elementName());
}

LocalMacCategoriesElement::~LocalMacCategoriesElement() = default;

QVariant LocalMacCategoriesElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::Categories);
    return icon.isValid() ? icon : MacCategoriesElement::data(column, role);
}

ElementWidget *LocalMacCategoriesElement::elementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::listPage(this, role, QStringLiteral("LocalMacCategory"),
                                       MacElementSupport::isMacEnabled());
}

OperationType LocalMacCategoriesElement::availableOperations() const
{
    // Also taken in the Error state, since isMacEnabled() is then false.
    if (!MacElementSupport::isMacEnabled())
        return Operation::ReadChildren;
    return MacCategoriesElement::availableOperations();
}

QString LocalMacCategoriesElement::caption() const
{
    return tr("MAC categories");
}

bool LocalMacCategoriesElement::hasElementWidget(ElementWidgetRole role) const
{
    return MacElementSupport::hasListPage(this, role, QStringLiteral("LocalMacCategory"));
}
