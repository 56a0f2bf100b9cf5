/*
 * Shows a fixed label in the tree while the node's title keeps the group's name for the caption.
 */
#include "localgroupauditelement.h"

#include "auditicons.h"
#include "captiontemplate.h"

LocalGroupAuditElement::LocalGroupAuditElement(Module *module, AccessPredicate access)
    : SupplementElement(module, access)
{
    setOperationType(QStringLiteral("LocalGroupAudit"));
}

LocalGroupAuditElement::~LocalGroupAuditElement() = default;

QVariant LocalGroupAuditElement::data(int column, int role) const
{
    // A text role yields no icon and falls through to the label below.
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::GroupAudit);
    if (icon.isValid())
        return icon;
    // Without this the base would answer for the text; the title holds the group's name, not the
    // label.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Audit");
    return SupplementElement::data(column, role);
}

QString LocalGroupAuditElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("Group audit settings: %1"));
    return text.arg(title());
}
