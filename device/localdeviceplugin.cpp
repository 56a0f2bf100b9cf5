#include "localdeviceplugin.h"

#include "acceptormodule.h"
#include "deviceicons.h"
#include "localdevicemodule.h"
#include "translationregistration.h"

namespace {

// Made while the library is loaded and destroyed when it is unloaded.
constexpr char catalogName[] = "tesk-local-device-plugin";
// The catalog name is a named array because a string literal cannot be a template argument.
const TranslationRegistration<catalogName> translations;
const DeviceIcons icons;

} // namespace

LocalDevicePlugin::LocalDevicePlugin(QObject *parent)
    : Plugin(parent)
{
    // The plug-in keeps security attributes of the computer's devices.
    m_securityAttributes = 1;
    setName(tr("LocalDevicePlugin"));
    setDescription(tr("Support device access control records and rules"));

    auto *users
        = new AcceptorModule(QStringLiteral("LocalUserDeviceAcceptorModule"), 3, QStringLiteral("LocalUserModule"),
                             tr("Support access user list to LocalDeviceModule"), this);
    auto *groups
        = new AcceptorModule(QStringLiteral("LocalGroupDeviceAcceptorModule"), 3, QStringLiteral("LocalGroupModule"),
                             tr("Support access user group list to LocalDeviceModule"), this);
    auto *mac = new AcceptorModule(QStringLiteral("LocalMacDeviceAcceptorModule"), 3, QStringLiteral("LocalMacModule"),
                                   tr("Support access MAC attributes to LocalDeviceModule"), this);
    appendModule(users);
    appendModule(groups);
    appendModule(mac);
    appendModule(new LocalDeviceModule(users, groups, mac, this));
}

LocalDevicePlugin::~LocalDevicePlugin() = default;
