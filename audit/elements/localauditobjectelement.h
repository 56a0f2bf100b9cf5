#pragma once

#include "auditobjectelement.h"

// The common base of the audit list items (a user or a group with personal
// settings): column 1 shows the name, columns 2 and 3 the success and the
// failure mask as text; the icon stands in columns 0 and 1.
class LocalAuditObjectElement : public AuditObjectElement
{
    Q_OBJECT
public:
    // iconKey: the AuditIcons key of the item's icon.
    LocalAuditObjectElement(Module *module, AccessPredicate access, const char *iconKey);
    ~LocalAuditObjectElement() override;

    QVariant data(int column, int role) const override;

private:
    const char *m_iconKey;
};
