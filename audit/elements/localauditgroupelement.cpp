#include "localauditgroupelement.h"

#include "auditicons.h"

LocalAuditGroupElement::LocalAuditGroupElement(Module *module, AccessPredicate access)
    : LocalAuditObjectElement(module, access, AuditIcons::AuditGroup)
{
    setOperationType(QStringLiteral("LocalAuditGroup"));
}

LocalAuditGroupElement::~LocalAuditGroupElement() = default;

QString LocalAuditGroupElement::caption() const
{
    return tr("Group with personal audit: %1").arg(title());
}
