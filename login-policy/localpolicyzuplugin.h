#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-policy-zu-plugin: the local login policy.
class LocalPolicyZuPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalPolicyZuPlugin(QObject *parent = nullptr);
};
