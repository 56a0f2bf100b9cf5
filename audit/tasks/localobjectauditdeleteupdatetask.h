#pragma once

#include "localobjectdeletetask.h"

// Drops a user's or group's personal settings from its "Audit" node (code 64
// with data marked not valid). The after-run is the base update's, then the
// list step-down.
class LocalObjectAuditDeleteUpdateTask : public LocalObjectDeleteTask
{
public:
    LocalObjectAuditDeleteUpdateTask(Element *element, Element *list, int kind, const QString &description);

    void afterRun() override;
};

// A user's "Audit" node ("LocalUserAudit"), kind 1, with the users list.
class LocalUserAuditDeleteUpdateTask : public LocalObjectAuditDeleteUpdateTask
{
public:
    LocalUserAuditDeleteUpdateTask(Element *element, Element *list);
};

// A group's "Audit" node ("LocalGroupAudit"), kind 2, with the groups list.
class LocalGroupAuditDeleteUpdateTask : public LocalObjectAuditDeleteUpdateTask
{
public:
    LocalGroupAuditDeleteUpdateTask(Element *element, Element *list);
};
