/*
 * Keeps the user's name as the node's title for the caption, but shows a fixed label in the tree.
 */
#include "localuserauditelement.h"

#include "auditicons.h"
#include "captiontemplate.h"

LocalUserAuditElement::LocalUserAuditElement(Module *module, AccessPredicate access)
    : SupplementElement(module, access)
{
    setOperationType(QStringLiteral("LocalUserAudit"));
}

LocalUserAuditElement::~LocalUserAuditElement() = default;

QVariant LocalUserAuditElement::data(int column, int role) const
{
    // The icon roles and the text roles do not overlap, so an icon found here never hides the
    // label.
    const QVariant icon = AuditIcons::decoration(column, role, 1, AuditIcons::UserAudit);
    if (icon.isValid())
        return icon;
    // Column 0 alone gets the label; other columns and roles go to the base.
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return tr("Audit");
    return SupplementElement::data(column, role);
}

QString LocalUserAuditElement::caption() const
{
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("User audit settings: %1"));
    return text.arg(title());
}
