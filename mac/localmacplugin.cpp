#include "localmacplugin.h"

#include "localmacmodule.h"
#include "localusermacmodule.h"
#include "macicons.h"
#include "macmodule.h"
#include "translationregistration.h"

namespace {

// Made while the library is loaded and destroyed when it is unloaded.
constexpr char catalogName[] = "tesk-local-mac-plugin";
const TranslationRegistration<catalogName> translations;
const MacIcons icons;

} // namespace

LocalMacPlugin::LocalMacPlugin(QObject *parent)
    : Plugin(parent)
{
    // The plug-in keeps security attributes of the computer's users.
    m_securityAttributes = 1;
    setName(tr("LocalMACPlugin"));
    setDescription(tr("Support MAC attributes"));

    auto *macModule = new LocalMacModule(this);
    appendModule(macModule);
    appendModule(new LocalUserMacModule(macModule, this));
    appendModule(new MacModule(this));
}

LocalMacPlugin::~LocalMacPlugin() = default;
