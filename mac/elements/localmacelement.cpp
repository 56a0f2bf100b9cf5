/*
 * Sets up a branch node with a fixed title, icon and caption, and leaves other data to Element.
 */
#include "localmacelement.h"

#include "macelementsupport.h"
#include "macicons.h"

LocalMacElement::LocalMacElement(Module *module, AccessPredicate access)
    : Element(module, access)
{
    // The list elements pass this same string to setParentElementName(), so changing it here alone
    // would break their link to this node.
    setElementName(QStringLiteral("LocalMac"));
    setParentElementName(QStringLiteral("LocalComputer"));
    setLevel(2);
    setOperationType(elementName());
    setTitle(tr("MAIC"));
}

LocalMacElement::~LocalMacElement() = default;

QVariant LocalMacElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::MacAttributes);
    return icon.isValid() ? icon : Element::data(column, role);
}

QString LocalMacElement::caption() const
{
    return tr("Mandatory access & integrity control");
}
