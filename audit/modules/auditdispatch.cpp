#include "auditdispatch.h"

#include "auditelementdata.h"
#include "element.h"
#include "module.h"

namespace AuditDispatch {

void refreshDefault(Element *defaultElement, int flag)
{
    if (flag != 0 || !defaultElement)
        return;
    const Module *module = defaultElement->module();
    const bool paranoid = module && module->getData(QStringLiteral("paranoid")).toBool();
    // Flag 1 marks this as a nested request; the check above would stop it from starting another
    // refresh.
    if (!defaultElement->elementData() || paranoid)
        defaultElement->performOperation(Operation::ReadElement, nullptr, 1);
}

bool isValidAuditData(const ElementData *data)
{
    // The cast gives null for null and for data of another type, so both count as not valid.
    const auto *audit = dynamic_cast<const AuditElementData *>(data);
    return audit && audit->isValid();
}

bool isAuditData(const ElementData *data)
{
    return dynamic_cast<const AuditElementData *>(data) != nullptr;
}

} // namespace AuditDispatch
