#pragma once

#include "auditgroupselement.h"

// The list of groups with personal audit settings, "LocalAuditGroups" under the
// default settings' node. A read (code 8) replaces its items.
class LocalAuditGroupsElement : public AuditGroupsElement
{
    Q_OBJECT
public:
    LocalAuditGroupsElement(Module *module, AccessPredicate access);
    ~LocalAuditGroupsElement() override;

    // The icon in column 0.
    QVariant data(int column, int role) const override;
    // "Groups with personal audit settings".
    QString caption() const override;
};
