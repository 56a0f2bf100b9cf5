/*
 * Hangs the users list below the default settings' node and puts an icon on it; other cell data is
 * the base list's.
 */
#include "localaudituserselement.h"

#include "auditicons.h"

LocalAuditUsersElement::LocalAuditUsersElement(Module *module, AccessPredicate access)
    : AuditUsersElement(module, access)
{
    setElementName(QStringLiteral("LocalAuditUsers"));
    // Has to equal the element name set in LocalDefaultAuditElement.
    setParentElementName(QStringLiteral("LocalAudit"));
    setLevel(3);
    setOperationType(QStringLiteral("LocalAuditUsers"));
}

LocalAuditUsersElement::~LocalAuditUsersElement() = default;

QVariant LocalAuditUsersElement::data(int column, int role) const
{
    // A limit of 1 keeps the icon to column 0.
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::AuditUsers);
    return icon.isValid() ? icon : AuditUsersElement::data(column, role);
}

QString LocalAuditUsersElement::caption() const
{
    return tr("Users with personal audit settings");
}
