#pragma once

#include "localobjectauditmodule.h"

// The supplement of the console's group module: an "Audit" node under every
// group, the personal settings of that group, and their drop when the console
// removes the group.
class LocalGroupAuditModule : public LocalObjectAuditModule
{
    Q_OBJECT
public:
    // defaultElement and list: elements 0 and the groups list of the audit
    // module; not owned. The plug-in owns this module (Qt parent).
    LocalGroupAuditModule(Plugin *plugin, Element *defaultElement, Element *list);
    ~LocalGroupAuditModule() override;

protected:
    const Dispatch::Row *findRow(const ContextOperation *context, OperationType code) const override;
    Element *newAuditNode() override;
};
