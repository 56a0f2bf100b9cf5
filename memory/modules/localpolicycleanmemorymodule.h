#pragma once

#include "module.h"

class Plugin;

// The console module of the clean-memory policy, hung under the console's
// "LocalComputerModule". It owns the policy element and its page and turns
// reads and updates of the element into tasks.
class LocalPolicyCleanMemoryModule : public Module
{
    Q_OBJECT
public:
    explicit LocalPolicyCleanMemoryModule(Plugin *plugin);

    static QString moduleName();

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
