#pragma once

#include "deviceruleelement.h"

// One device access control rule ("LocalDeviceRule"), made by the list read
// and the create task, titled with the rule's name. Its icon shows whether
// the rule is enabled.
class LocalDeviceRuleElement : public DeviceRuleElement
{
    Q_OBJECT
public:
    LocalDeviceRuleElement(Module *module, AccessPredicate access);
    ~LocalDeviceRuleElement() override;

    // "Device access control rule: %1" with the title.
    QString caption() const override;
    // The enabled or disabled icon in columns 0 and 1.
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
};
