#pragma once

#include "localauditobjectelement.h"

// An item of the list of group with personal audit settings, titled with the
// group's name; made by the list's read and by changes from an "Audit" node.
class LocalAuditGroupElement : public LocalAuditObjectElement
{
    Q_OBJECT
public:
    LocalAuditGroupElement(Module *module, AccessPredicate access);
    ~LocalAuditGroupElement() override;

    // "Group with personal audit: %1" with the name.
    QString caption() const override;
};
