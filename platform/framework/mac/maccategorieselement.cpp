/*
 * A container node that sets its own translated title, "Categories".
 */
#include "maccategorieselement.h"

MacCategoriesElement::MacCategoriesElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Categories"));
}

MacCategoriesElement::~MacCategoriesElement() = default;
