#pragma once

#include "module.h"

class Plugin;

// The console module of the local login policy, hung under the console's
// "LocalComputerModule". It owns the policy element and its page and turns
// reads and updates of the element into tasks.
class VelcorLocalLoginModule : public Module
{
    Q_OBJECT
public:
    explicit VelcorLocalLoginModule(Plugin *plugin);

    static QString moduleName();

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
