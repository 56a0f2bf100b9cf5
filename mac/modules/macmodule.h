#pragma once

#include "module.h"

class Plugin;

// The stand-alone module of the MAC subsystem: the "Mac" node with the
// subsystem switch and the MAC mode of the network services.
class MacModule : public Module
{
    Q_OBJECT
public:
    // The plug-in owns the module (Qt parent).
    explicit MacModule(Plugin *plugin);
    ~MacModule() override;

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
