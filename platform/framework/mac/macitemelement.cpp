/*
 * Adds the synonym column to an ordinary node by viewing its data as MacElementData.
 */
#include "macitemelement.h"

MacItemElement::MacItemElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
}

MacItemElement::~MacItemElement() = default;

MacElementData *MacItemElement::macElementData() const
{
    return dynamic_cast<MacElementData *>(elementData());
}

QVariant MacItemElement::data(int column, int role) const
{
    if (column == 1 && role == Qt::DisplayRole) {
        // Data of another kind, or none, gives an empty text.
        const MacElementData *mac = macElementData();
        return mac ? mac->synonym() : QString();
    }
    return OrdinaryElement::data(column, role);
}
