#pragma once

#include "updatetask.h"

// Stores audit settings (code 64): the default settings, or the personal
// settings of a user or group through its list item, with a user-action log
// record of the change. The entry is the node's: the constructor names the
// data after it ("root" for the default settings, else the node's title), so
// the data cannot change another object's settings than the one shown. The
// after-run copies the data into the node's data unless "paranoid" is set.
class LocalAuditObjectUpdateTask : public UpdateTask
{
public:
    LocalAuditObjectUpdateTask(Element *element, const ElementData *data, int kind, const QString &description);

    int kind() const { return m_kind; }

    void run() override;
    void afterRun() override;

private:
    // Storing, its log record and the decision.
    void store();

    int m_kind;
};

// The default settings ("LocalAudit"), kind 4.
class LocalAuditDefaultUpdateTask : public LocalAuditObjectUpdateTask
{
public:
    LocalAuditDefaultUpdateTask(Element *element, const ElementData *data);
};

// A user's settings through the users list's item, kind 1.
class LocalAuditUserUpdateTask : public LocalAuditObjectUpdateTask
{
public:
    LocalAuditUserUpdateTask(Element *element, const ElementData *data);
};

// A group's settings through the groups list's item, kind 2.
class LocalAuditGroupUpdateTask : public LocalAuditObjectUpdateTask
{
public:
    LocalAuditGroupUpdateTask(Element *element, const ElementData *data);
};
