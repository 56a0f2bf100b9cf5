/*
 * Titles the container node of the group list and narrows its data by dynamic_cast, null for
 * another kind.
 */
#include "auditgroupselement.h"

#include "auditelementdata.h"

AuditGroupsElement::AuditGroupsElement(Module *module, AccessPredicate access)
    : ContainerElement(module, access)
{
    setTitle(tr("Groups"));
}

AuditGroupsElement::~AuditGroupsElement() = default;

AuditElementData *AuditGroupsElement::auditElementData() const
{
    return dynamic_cast<AuditElementData *>(elementData());
}
