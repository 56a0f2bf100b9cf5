/*
 * A container node titled "Integrity levels" that replaces the base's operations with reading its
 * children alone.
 */
#include "macilevelselement.h"

MacILevelsElement::MacILevelsElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Integrity levels"));
}

MacILevelsElement::~MacILevelsElement() = default;

OperationType MacILevelsElement::availableOperations() const
{
    return Operation::ReadChildren;
}
