#include "localaudituserelement.h"

#include "auditicons.h"

LocalAuditUserElement::LocalAuditUserElement(Module *module, AccessPredicate access)
    : LocalAuditObjectElement(module, access, AuditIcons::AuditUser)
{
    setOperationType(QStringLiteral("LocalAuditUser"));
}

LocalAuditUserElement::~LocalAuditUserElement() = default;

QString LocalAuditUserElement::caption() const
{
    return tr("User with personal audit: %1").arg(title());
}
