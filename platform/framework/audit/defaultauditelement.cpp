/*
 * Titles the node of the default settings and narrows its data by dynamic_cast, null for another
 * kind.
 */
#include "defaultauditelement.h"

#include "auditelementdata.h"

DefaultAuditElement::DefaultAuditElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
    setTitle(tr("Audit"));
}

DefaultAuditElement::~DefaultAuditElement() = default;

AuditElementData *DefaultAuditElement::auditElementData() const
{
    return dynamic_cast<AuditElementData *>(elementData());
}
