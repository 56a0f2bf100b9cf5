/*
 * Titles the container node of the user list and narrows its data by dynamic_cast, null for
 * another kind.
 */
#include "audituserselement.h"

#include "auditelementdata.h"

AuditUsersElement::AuditUsersElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Users"));
}

AuditUsersElement::~AuditUsersElement() = default;

AuditElementData *AuditUsersElement::auditElementData() const
{
    return dynamic_cast<AuditElementData *>(elementData());
}
