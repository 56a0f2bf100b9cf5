#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-mac-plugin: mandatory access and integrity
// control. Qt's plug-in loader makes it once, on the first request, without
// a parent.
class LocalMacPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalMacPlugin(QObject *parent = nullptr);
    ~LocalMacPlugin() override;
};
