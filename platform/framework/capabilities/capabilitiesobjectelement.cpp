/*
 * Gives typed access to one user's capability data and adds Remove to the operations of the base
 * class wherever those include Update, leaving its other operations as they are.
 */
#include "capabilitiesobjectelement.h"

CapabilitiesObjectElement::CapabilitiesObjectElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
}

CapabilitiesObjectElement::~CapabilitiesObjectElement() = default;

CapabilitiesElementData *CapabilitiesObjectElement::capabilitiesElementData() const
{
    return dynamic_cast<CapabilitiesElementData *>(elementData());
}

OperationType CapabilitiesObjectElement::availableOperations() const
{
    OperationType operations = OrdinaryElement::availableOperations();
    if (operations & Operation::Update)
        operations |= Operation::Remove;
    return operations;
}
