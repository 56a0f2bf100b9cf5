/*
 * An integrity level node that offers reading and nothing else, without asking whether it is
 * editable.
 */
#include "macilevelelement.h"

MacILevelElement::MacILevelElement(Module *module, AccessPredicate access)
    : MacItemElement(module, access)
{
}

MacILevelElement::~MacILevelElement() = default;

OperationType MacILevelElement::availableOperations() const
{
    return Operation::ReadElement;
}
