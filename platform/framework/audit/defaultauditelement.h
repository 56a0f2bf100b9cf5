#pragma once

#include "ordinaryelement.h"

class AuditElementData;

// The console's node of the default audit settings: its data is an
// AuditElementData (named "root") once it was read.
class TESK_FRAMEWORK_EXPORT DefaultAuditElement : public OrdinaryElement
{
    Q_OBJECT
public:
    // The title is "Audit"; the plug-in's class names the node.
    DefaultAuditElement(Module *module, AccessPredicate access);
    ~DefaultAuditElement() override;

    // The element's data as AuditElementData, null when it has none of
    // that kind.
    AuditElementData *auditElementData() const;
};
