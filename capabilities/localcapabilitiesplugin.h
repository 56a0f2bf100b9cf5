#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-capabilities-plugin: users' personal
// capabilities. Qt's plug-in loader makes it once, on the first request,
// without a parent.
class LocalCapabilitiesPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalCapabilitiesPlugin(QObject *parent = nullptr);
    ~LocalCapabilitiesPlugin() override;
};
