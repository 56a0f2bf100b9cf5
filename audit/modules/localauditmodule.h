#pragma once

#include "module.h"

class Element;
class Plugin;

// The audit module under the local computer: the default settings' node with
// the lists of users and groups that have personal settings, their pages,
// and the dispatch of requests on them to the audit tasks.
class LocalAuditModule : public Module
{
    Q_OBJECT
public:
    // The plug-in owns the module (Qt parent).
    explicit LocalAuditModule(Plugin *plugin);
    ~LocalAuditModule() override;

    // The fixed elements, in the order of the element list.
    Element *defaultElement() const;
    Element *usersList() const;
    Element *groupsList() const;

    void performOperation(ContextOperation *context, OperationType code, ElementData *data, int flag) override;
};
