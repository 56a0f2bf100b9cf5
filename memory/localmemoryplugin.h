#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-memory-plugin: the clean-memory policy.
class LocalMemoryPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalMemoryPlugin(QObject *parent = nullptr);
};
