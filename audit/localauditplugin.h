#pragma once

#include "plugin.h"

// The plug-in object of tesk-local-audit-plugin: the default, user and group
// audit settings. Qt's plug-in loader makes it once, on the first request,
// without a parent.
class LocalAuditPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit LocalAuditPlugin(QObject *parent = nullptr);
    ~LocalAuditPlugin() override;
};
