/*
 * Forms one item of an audit list and narrows its data by dynamic_cast, null for another kind.
 */
#include "auditobjectelement.h"

#include "auditelementdata.h"

AuditObjectElement::AuditObjectElement(Module *module, AccessPredicate access)
    : OrdinaryElement(module, access)
{
}

AuditObjectElement::~AuditObjectElement() = default;

AuditElementData *AuditObjectElement::auditElementData() const
{
    return dynamic_cast<AuditElementData *>(elementData());
}
