/*
 * Places the groups list under the default settings' node and adds its icon, leaving the other
 * cell data to the base list.
 */
#include "localauditgroupselement.h"

#include "auditicons.h"

LocalAuditGroupsElement::LocalAuditGroupsElement(Module *module, AccessPredicate access)
    : AuditGroupsElement(module, access)
{
    setElementName(QStringLiteral("LocalAuditGroups"));
    // The same string that LocalDefaultAuditElement sets as its element name.
    setParentElementName(QStringLiteral("LocalAudit"));
    setLevel(3);
    setOperationType(QStringLiteral("LocalAuditGroups"));
}

LocalAuditGroupsElement::~LocalAuditGroupsElement() = default;

QVariant LocalAuditGroupsElement::data(int column, int role) const
{
    // Only column 0 can give an icon; for the rest the base answers.
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::AuditGroups);
    return icon.isValid() ? icon : AuditGroupsElement::data(column, role);
}

QString LocalAuditGroupsElement::caption() const
{
    return tr("Groups with personal audit settings");
}
