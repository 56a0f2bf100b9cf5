/*
 * A category node that offers reading, and also update and removal while isEditable() holds; the
 * answer is worked out at each call.
 */
#include "maccategoryelement.h"

MacCategoryElement::MacCategoryElement(Module *module, AccessPredicate access)
    : MacItemElement(module, access)
{
}

MacCategoryElement::~MacCategoryElement() = default;

OperationType MacCategoryElement::availableOperations() const
{
    if (!isEditable())
        return Operation::ReadElement;
    return Operation::ReadElement | Operation::Update | Operation::Remove;
}
