#include "localcapabilitiesplugin.h"

#include "capabilitiesicons.h"
#include "element.h"
#include "localcapabilitiesmodule.h"
#include "localusercapabilitiesmodule.h"
#include "translationregistration.h"

namespace {

// Made while the library is loaded and destroyed when it is unloaded.
constexpr char catalogName[] = "tesk-local-capabilities-plugin";
const TranslationRegistration<catalogName> translations;
const CapabilitiesIcons icons;

} // namespace

LocalCapabilitiesPlugin::LocalCapabilitiesPlugin(QObject *parent)
    : Plugin(parent)
{
    // The plug-in keeps security attributes of the computer's users.
    m_securityAttributes = 1;
    setName(tr("LocalCapabilitiesPlugin"));
    setDescription(tr("Support user capabilities"));

    auto *capabilitiesModule = new LocalCapabilitiesModule(this);
    appendModule(capabilitiesModule);
    const QList<TreeNode *> nodes = capabilitiesModule->elementNodes();
    auto *usersList = nodes.isEmpty() ? nullptr : qobject_cast<Element *>(nodes.first());
    appendModule(new LocalUserCapabilitiesModule(usersList, this));
}

LocalCapabilitiesPlugin::~LocalCapabilitiesPlugin() = default;
