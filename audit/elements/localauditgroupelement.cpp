/*
 * Gives a group item its operation type, icon key and caption; the cell data comes from the shared
 * base.
 */
#include "localauditgroupelement.h"

#include "auditicons.h"
#include "captiontemplate.h"

LocalAuditGroupElement::LocalAuditGroupElement(Module *module, AccessPredicate access)
    : LocalAuditObjectElement(module, access, AuditIcons::AuditGroup)
{
    setOperationType(QStringLiteral("LocalAuditGroup"));
}

LocalAuditGroupElement::~LocalAuditGroupElement() = default;

QString LocalAuditGroupElement::caption() const
{
    // Built on the first call and reused; the title is filled in per call.
    static const CaptionTemplate text(staticMetaObject.className(), QT_TR_NOOP("Group with personal audit: %1"));
    return text.arg(title());
}
