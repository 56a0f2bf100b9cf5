/*
 * Sets up the policy's node with a fixed name, parent, level and title, and supplies its icon; one
 * type name serves as both element name and operation type.
 */
#include "localpolicycleanmemoryelement.h"

#include "iconset.h"
#include "module.h"

LocalPolicyCleanMemoryElement::LocalPolicyCleanMemoryElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
    setElementName(typeName());
    setParentElementName(QStringLiteral("LocalSecurity"));
    setLevel(3);
    // Reads back the name set above, so setElementName() has to come first.
    setOperationType(elementName());
    setTitle(tr("Clean memory policy"));
}

QString LocalPolicyCleanMemoryElement::typeName()
{
    static const QString name = QStringLiteral("LocalPolicyCleanMemory");
    return name;
}

QString LocalPolicyCleanMemoryElement::iconName()
{
    static const QString name = QStringLiteral("tesk-memory-clean");
    return name;
}

QVariant LocalPolicyCleanMemoryElement::data(int column, int role) const
{
    if (column == 0 && (role == Qt::DecorationRole || role == ElementRole::SecondDecorationRole))
        return IconSet::currentIcon(iconName());
    // Everything but the icon roles goes straight to Element, bypassing OrdinaryElement.
    return Element::data(column, role);
}

QString LocalPolicyCleanMemoryElement::caption() const
{
    // Begins with the Cyrillic capital letter ES, unlike the title.
    return tr("Сlean memory policy");
}
