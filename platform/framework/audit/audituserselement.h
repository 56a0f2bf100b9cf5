#pragma once

#include "containerelement.h"

class AuditElementData;

// The console's list of users with personal audit settings: its items are
// AuditObjectElement nodes, one per user.
class TESK_FRAMEWORK_EXPORT AuditUsersElement : public ContainerElement
{
    Q_OBJECT
public:
    // The title is "Users"; the plug-in's class names the node.
    AuditUsersElement(Module *module, AccessPredicate access);
    ~AuditUsersElement() override;

    // The element's data as AuditElementData, null when it has none of
    // that kind.
    AuditElementData *auditElementData() const;
};
