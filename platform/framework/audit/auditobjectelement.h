#pragma once

#include "ordinaryelement.h"

class AuditElementData;

// An item of an audit list: a user or group with personal audit settings,
// titled with its name. Its data is an AuditElementData.
class TESK_FRAMEWORK_EXPORT AuditObjectElement : public OrdinaryElement
{
    Q_OBJECT
public:
    // The title (the user's or group's name) is set by whoever makes the item.
    AuditObjectElement(Module *module, AccessPredicate access);
    ~AuditObjectElement() override;

    // The element's data as AuditElementData, null when it has none of
    // that kind.
    AuditElementData *auditElementData() const;
};
