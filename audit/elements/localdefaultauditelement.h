#pragma once

#include "defaultauditelement.h"

// The node of the default audit settings, "LocalAudit" under the local
// computer; the two lists of users and groups with personal settings hang
// under it.
class LocalDefaultAuditElement : public DefaultAuditElement
{
    Q_OBJECT
public:
    LocalDefaultAuditElement(Module *module, AccessPredicate access);
    ~LocalDefaultAuditElement() override;

    // The icon in column 0.
    QVariant data(int column, int role) const override;
    // "Default audit settings".
    QString caption() const override;
};
