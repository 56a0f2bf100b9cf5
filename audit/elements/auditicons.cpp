/*
 * Pairs the audit keys with icon names and gives out an icon only for the cells that should show
 * one.
 */
#include "auditicons.h"

#include "operationtype.h"

AuditIcons::AuditIcons()
    : IconSet({
        {Audit, QStringLiteral("tesk-audit")},
        {AuditUsers, QStringLiteral("tesk-audit-users")},
        {AuditGroups, QStringLiteral("tesk-audit-groups")},
        {AuditUser, QStringLiteral("tesk-audit-user")},
        {AuditGroup, QStringLiteral("tesk-audit-group")},
        {UserAudit, QStringLiteral("tesk-audit-user")},
        {GroupAudit, QStringLiteral("tesk-audit-group")},
    })
{
}

QVariant AuditIcons::decoration(int column, int role, int columns, const char *key)
{
    // With columns 2, columns 0 and 1 pass, while 2 and -1 get an invalid QVariant, which callers
    // take as no icon.
    if (column < 0 || column >= columns)
        return QVariant();
    if (role != Qt::DecorationRole && role != ElementRole::SecondDecorationRole)
        return QVariant();
    return IconSet::currentIcon(QString::fromLatin1(key));
}
