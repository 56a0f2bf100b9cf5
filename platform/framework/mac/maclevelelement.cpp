/*
 * Offers reading a level at all times, and updating or removing it only while the element is
 * editable.
 */
#include "maclevelelement.h"

MacLevelElement::MacLevelElement(Module *module, AccessPredicate access)
    : MacItemElement(module, access)
{
}

MacLevelElement::~MacLevelElement() = default;

OperationType MacLevelElement::availableOperations() const
{
    if (!isEditable())
        return Operation::ReadElement;
    return Operation::ReadElement | Operation::Update | Operation::Remove;
}
