#pragma once

#include "audituserselement.h"

// The list of users with personal audit settings, "LocalAuditUsers" under the
// default settings' node. A read (code 8) replaces its items.
class LocalAuditUsersElement : public AuditUsersElement
{
    Q_OBJECT
public:
    LocalAuditUsersElement(Module *module, AccessPredicate access);
    ~LocalAuditUsersElement() override;

    // The icon in column 0.
    QVariant data(int column, int role) const override;
    // "Users with personal audit settings".
    QString caption() const override;
};
