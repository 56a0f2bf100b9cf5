/*
 * Builds the rules container node and gives it its translated title.
 */
#include "deviceruleselement.h"

DeviceRulesElement::DeviceRulesElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Rules"));
}

DeviceRulesElement::~DeviceRulesElement() = default;
