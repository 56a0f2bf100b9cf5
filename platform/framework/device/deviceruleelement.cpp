/*
 * Exposes a node's data as a rule and derives its permitted operations from whether it is
 * editable.
 */
#include "deviceruleelement.h"

#include "rulelightelementdata.h"

DeviceRuleElement::DeviceRuleElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
}

DeviceRuleElement::~DeviceRuleElement() = default;

RuleLightElementData *DeviceRuleElement::ruleLightElementData() const
{
    // The cast gives null for absent data or another type.
    return dynamic_cast<RuleLightElementData *>(elementData());
}

OperationType DeviceRuleElement::availableOperations() const
{
    if (!isEditable())
        return Operation::ReadElement;
    return Operation::ReadElement | Operation::Update | Operation::Remove;
}
