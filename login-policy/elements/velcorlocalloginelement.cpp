/*
 * Gives the policy node its identity, place, texts and icon. The type name serves as element name
 * and operation type alike, and data() supplies the icon while the base answers other requests.
 */
#include "velcorlocalloginelement.h"

#include "iconset.h"
#include "module.h"

VelcorLocalLoginElement::VelcorLocalLoginElement(Module *module)
    : OrdinaryElement(module, &Module::isAdministratorHierarchy)
{
    setElementName(typeName());
    setParentElementName(QStringLiteral("LocalPolicyAccount"));
    setLevel(3);
    // Reads back the name set above, so setElementName() has to come first.
    setOperationType(elementName());
    setTitle(tr("Local login policy"));
}

QString VelcorLocalLoginElement::typeName()
{
    static const QString name = QStringLiteral("VelcorLocalLogin");
    return name;
}

QString VelcorLocalLoginElement::iconName()
{
    static const QString name = QStringLiteral("preferences-desktop-personal");
    return name;
}

QVariant VelcorLocalLoginElement::data(int column, int role) const
{
    // Both decoration roles share one icon, in column 0 only.
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return IconSet::currentIcon(iconName());
    return Element::data(column, role);
}

QString VelcorLocalLoginElement::caption() const
{
    return tr("Advanced login settings for local users");
}
