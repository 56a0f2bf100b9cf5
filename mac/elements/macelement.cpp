/*
 * Sets up the node for the MAC settings directly under the computer node, with a fixed title, icon
 * and caption.
 */
#include "macelement.h"

#include "macelementsupport.h"
#include "macicons.h"

MacElement::MacElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
    setElementName(QStringLiteral("Mac"));
    setParentElementName(QStringLiteral("LocalComputer"));
    // One level above the category and level lists, which use 3, and equal to LocalMac, which
    // names the same parent.
    setLevel(2);
    setOperationType(elementName());
    setTitle(tr("Mandatory access control"));
}

MacElement::~MacElement() = default;

QVariant MacElement::data(int column, int role) const
{
    const QVariant icon = MacElementSupport::icon(column, role, 1, MacIcons::SecurityMac);
    return icon.isValid() ? icon : OrdinaryElement::data(column, role);
}

QString MacElement::caption() const
{
    return tr("Mandatory access control settings");
}
