#pragma once

#include "module.h"

class Plugin;

// The capabilities of local users under the local computer: the list
// "Users with personal capabilities" with its items and their pages, and the
// tasks that read, write and remove the users' entries.
class LocalCapabilitiesModule : public Module
{
    Q_OBJECT
public:
    // The plug-in owns the module (Qt parent).
    explicit LocalCapabilitiesModule(Plugin *plugin);
    ~LocalCapabilitiesModule() override;

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
