#pragma once

#include "containerelement.h"

class AuditElementData;

// The console's list of groups with personal audit settings: its items are
// AuditObjectElement nodes, one per group.
class TESK_FRAMEWORK_EXPORT AuditGroupsElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Groups"; the plug-in's class names the node.
    AuditGroupsElement(Module *module, AccessPredicate access);
    ~AuditGroupsElement() override;

    // The element's data as AuditElementData, null when it has none of
    // that kind.
    AuditElementData *auditElementData() const;
};
