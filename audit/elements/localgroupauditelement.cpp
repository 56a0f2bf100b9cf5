#include "localgroupauditelement.h"

#include "auditicons.h"

LocalGroupAuditElement::LocalGroupAuditElement(Module *module, AccessPredicate access)
    : SupplementElement(module, access)
{
    setOperationType(QStringLiteral("LocalGroupAudit"));
}

LocalGroupAuditElement::~LocalGroupAuditElement() = default;

QVariant LocalGroupAuditElement::data(int column, int role) const
{
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::GroupAudit);
    if (icon.isValid())
        return icon;
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Audit");
    return SupplementElement::data(column, role);
}

QString LocalGroupAuditElement::caption() const
{
    return tr("Group audit settings: %1").arg(title());
}
