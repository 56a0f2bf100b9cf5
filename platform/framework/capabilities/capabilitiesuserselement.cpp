/*
 * A container element that adds nothing but its own translated title.
 */
#include "capabilitiesuserselement.h"

CapabilitiesUsersElement::CapabilitiesUsersElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Capabilities"));
}

CapabilitiesUsersElement::~CapabilitiesUsersElement() = default;
