#include "localauditplugin.h"

#include "auditicons.h"
#include "localauditmodule.h"
#include "localgroupauditmodule.h"
#include "localuserauditmodule.h"
#include "translationregistration.h"

#include "element.h"

namespace {

// Made while the library is loaded and destroyed when it is unloaded.
constexpr char catalogName[] = "tesk-local-audit-plugin";
const TranslationRegistration<catalogName> translations;
const AuditIcons icons;

// The audit module's fixed element at position, as the supplement modules
// are given it.
Element *elementAt(const Module *module, int position)
{
    return qobject_cast<Element *>(module->elementNodes().value(position));
}

} // namespace

LocalAuditPlugin::LocalAuditPlugin(QObject *parent)
    : Plugin(parent)
{
    // The plug-in keeps security attributes of the computer's users and groups.
    m_securityAttributes = 1;
    setName(tr("LocalAuditPlugin"));
    setDescription(tr("Support user and group audit settings"));

    auto *auditModule = new LocalAuditModule(this);
    appendModule(auditModule);
    appendModule(new LocalUserAuditModule(this, elementAt(auditModule, 0), elementAt(auditModule, 1)));
    appendModule(new LocalGroupAuditModule(this, elementAt(auditModule, 0), elementAt(auditModule, 2)));
}

LocalAuditPlugin::~LocalAuditPlugin() = default;
