#pragma once

#include "ordinaryelement.h"

class RuleLightElementData;

// One device access control rule of the console's list; its data is a
// RuleLightElementData.
class TESK_FRAMEWORK_EXPORT DeviceRuleElement : public OrdinaryElement
{
    Q_OBJECT
public:
    DeviceRuleElement(Module *module, AccessPredicate access);
    ~DeviceRuleElement() override;

    // The node's data as a rule's, else null.
    RuleLightElementData *ruleLightElementData() const;

    // 32, plus update (64) and remove (128) when editable.
    OperationType availableOperations() const override;
};
