/*
 * Titles the list of levels and leaves everything else to ContainerElement.
 */
#include "maclevelselement.h"

MacLevelsElement::MacLevelsElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Levels"));
}

MacLevelsElement::~MacLevelsElement() = default;
