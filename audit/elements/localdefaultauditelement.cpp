/*
 * Places the default settings' node under the local computer, one level above the users and groups
 * lists.
 */
#include "localdefaultauditelement.h"

#include "auditicons.h"

LocalDefaultAuditElement::LocalDefaultAuditElement(Module *module, AccessPredicate access)
    : DefaultAuditElement(module, access)
{
    // Both lists give this name as their parent, so a change here must be made there too.
    setElementName(QStringLiteral("LocalAudit"));
    setParentElementName(QStringLiteral("LocalComputer"));
    setLevel(2);
    setOperationType(QStringLiteral("LocalAudit"));
}

LocalDefaultAuditElement::~LocalDefaultAuditElement() = default;

QVariant LocalDefaultAuditElement::data(int column, int role) const
{
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::Audit);
    return icon.isValid() ? icon : DefaultAuditElement::data(column, role);
}

QString LocalDefaultAuditElement::caption() const
{
    return tr("Default audit settings");
}
