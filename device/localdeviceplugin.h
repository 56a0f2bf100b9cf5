#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-device-plugin: device access control
// records and rules. Qt's plug-in loader makes it once, on the first
// request, without a parent.
class LocalDevicePlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalDevicePlugin(QObject *parent = nullptr);
    ~LocalDevicePlugin() override;
};
