/*
 * Sets a user item apart from the shared base by its operation type, icon key and caption.
 */
#include "localaudituserelement.h"

#include "auditicons.h"
#include "captiontemplate.h"

LocalAuditUserElement::LocalAuditUserElement(Module *module, AccessPredicate access)
    : LocalAuditObjectElement(module, access, AuditIcons::AuditUser)
{
    setOperationType(QStringLiteral("LocalAuditUser"));
}

LocalAuditUserElement::~LocalAuditUserElement() = default;

QString LocalAuditUserElement::caption() const
{
    // One template serves all user items; only the title changes from call to call.
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("User with personal audit: %1"));
    return text.arg(title());
}
