#pragma once

#include "module.h"
#include "plugin.h"

// A console plug-in for the console's own tests. It keeps a setting and a
// list of items in files under the system root (etc/tesk-test/) and hangs a
// node under every user:
//   "TestSetting" (under "LocalPolicyAccount"): read 32, update 64 (logs a
//       record); its page warns in a modal box when the setting is empty;
//   "TestItems" (under "LocalSecurity"): read 8, create 4 from the "TestItem"
//       page, commit; its items offer remove 128;
//   "TestUser" under each user node, on codes 1 and 2 (counted in the
//       module's properties "attachCount" and "dropCount").
class ConsoleTestPlugin : public Plugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "vorn-admin-tesk/0.0")
public:
    explicit ConsoleTestPlugin(QObject *parent = nullptr);
};

class TestSettingModule : public Module
{
    Q_OBJECT
public:
    explicit TestSettingModule(QObject *parent);
    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};

class TestUserModule : public Module
{
    Q_OBJECT
public:
    explicit TestUserModule(QObject *parent);
    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
