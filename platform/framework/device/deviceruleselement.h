#pragma once

#include "containerelement.h"

// The console's list of device access control rules: its items are
// DeviceRuleElement nodes, which the plug-in's read and create tasks make.
class TESK_FRAMEWORK_EXPORT DeviceRulesElement : public ContainerElement
{
    Q_OBJECT
public:
    // Titled "Rules"; the plug-in's class names the node.
    DeviceRulesElement(Module *module, AccessPredicate access);
    ~DeviceRulesElement() override;
};
