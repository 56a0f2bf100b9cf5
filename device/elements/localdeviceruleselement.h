#pragma once

#include "deviceruleselement.h"

// The list of device access control rules ("LocalDeviceRules") under
// "Devices and rules". It offers the commit code as well while editable.
class LocalDeviceRulesElement : public DeviceRulesElement
{
    Q_OBJECT
public:
    LocalDeviceRulesElement(Module *module, AccessPredicate access);
    ~LocalDeviceRulesElement() override;

    // "Device access control rules".
    QString caption() const override;
    // The icon shows in column 0.
    QVariant data(int column, int role) const override;
    OperationType availableOperations() const override;
    // The list page for the view role, the item page ("LocalDeviceRule")
    // for the others.
    ElementWidget *elementWidget(ElementWidgetRole role) const override;
    bool hasElementWidget(ElementWidgetRole role) const override;
};
