#pragma once

#include "localauditobjectelement.h"

// An item of the list of user with personal audit settings, titled with the
// user's name; made by the list's read and by changes from an "Audit" node.
class LocalAuditUserElement : public LocalAuditObjectElement
{
    Q_OBJECT
public:
    LocalAuditUserElement(Module *module, AccessPredicate access);
    ~LocalAuditUserElement() override;

    // "User with personal audit: %1" with the name.
    QString caption() const override;
};
