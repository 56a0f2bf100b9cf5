/*
 * Fills the cells of an audit list item, trying the icon first, then the name and masks, then the
 * base.
 */
#include "localauditobjectelement.h"

#include "auditelementdata.h"
#include "auditicons.h"
#include "processaudit.h"

// The pointer is kept, not the text, so iconKey must outlive the element; the subclasses pass
// static AuditIcons arrays.
LocalAuditObjectElement::LocalAuditObjectElement(Module *module, AccessPredicate access, const char *iconKey)
    : AuditObjectElement(module, access)
    , m_iconKey(iconKey)
{
}

LocalAuditObjectElement::~LocalAuditObjectElement() = default;

QVariant LocalAuditObjectElement::data(int column, int role) const
{
    const QVariant icon = AuditIcons::decoration(column, role, 2, m_iconKey);
    if (icon.isValid())
        return icon;
    // An item without audit data has no masks to show, so the base answers for it.
    const AuditElementData *audit = auditElementData();
    if (!audit || column < 1 || column > 3)
        return AuditObjectElement::data(column, role);
    const bool text = role == Qt::DisplayRole || role == Qt::ToolTipRole;
    switch (column) {
    case 1:
        return text ? QVariant(title()) : AuditObjectElement::data(column, role);
    case 2:
        return text ? QVariant(ProcessAudit::instance()->auditToString(audit->successAudit())) : QVariant();
    // Only column 3 gets here. Like column 2, it answers roles other than text with an invalid
    // QVariant, not with the base's value.
    default:
        return text ? QVariant(ProcessAudit::instance()->auditToString(audit->failAudit())) : QVariant();
    }
}
