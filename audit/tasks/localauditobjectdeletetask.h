#pragma once

#include "deletetask.h"

// Drops a user's or group's personal settings through its list item (code 64
// with data marked not valid), with a user-action log record of the drop.
// An entry that is already gone is a failure here. The after-run marks the
// item's page unchanged and lets the base take the item out of the list.
class LocalAuditObjectDeleteTask : public DeleteTask
{
public:
    // The data names the entry; the constructor names it after the item, as
    // the update tasks do.
    LocalAuditObjectDeleteTask(Element *element, const ElementData *data, int kind, const QString &description);

    int kind() const { return m_kind; }

    void run() override;
    void afterRun() override;

private:
    int m_kind;
};

// A user's item of the users list, kind 1.
class LocalAuditUserDeleteTask : public LocalAuditObjectDeleteTask
{
public:
    LocalAuditUserDeleteTask(Element *element, const ElementData *data);
};

// A group's item of the groups list, kind 2.
class LocalAuditGroupDeleteTask : public LocalAuditObjectDeleteTask
{
public:
    LocalAuditGroupDeleteTask(Element *element, const ElementData *data);
};
