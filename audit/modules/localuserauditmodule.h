#pragma once

#include "localobjectauditmodule.h"

// The supplement of the console's user module: an "Audit" node under every
// user, the personal settings of that user, and their drop when the console
// removes the user.
class LocalUserAuditModule : public LocalObjectAuditModule
{
    Q_OBJECT
public:
    // defaultElement and list: elements 0 and the users list of the audit
    // module; not owned. The plug-in owns this module (Qt parent).
    LocalUserAuditModule(Plugin *plugin, Element *defaultElement, Element *list);
    ~LocalUserAuditModule() override;

protected:
    const Dispatch::Row *findRow(const ContextOperation *context, OperationType code) const override;
    Element *newAuditNode() override;
};
