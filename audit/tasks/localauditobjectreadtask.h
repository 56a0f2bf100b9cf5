#pragma once

#include "readpropertyheavytask.h"

// Reads one audit entry (code 32): the default settings, or a user's or
// group's personal settings. The task's data is a new AuditElementData named
// for the entry; the read fills it, and a user or group without an entry
// gets it marked not valid. The after-run copies it into the node's data and
// hands it to the node's page.
class LocalAuditObjectReadTask : public ReadPropertyHeavyTask
{
public:
    // name: the entry's name; taken in the constructor, in the GUI thread.
    LocalAuditObjectReadTask(Element *element, int kind, const QString &name, const QString &description);

    int kind() const { return m_kind; }

    void run() override;
    void afterRun() override;

private:
    int m_kind;
};

// The default settings, kind 4, named "root".
class LocalAuditDefaultReadTask : public LocalAuditObjectReadTask
{
public:
    explicit LocalAuditDefaultReadTask(Element *element);
};

// A user's settings, kind 1: from a list item or a user's "Audit" node,
// named with the node's title.
class LocalAuditUserReadTask : public LocalAuditObjectReadTask
{
public:
    explicit LocalAuditUserReadTask(Element *element);
};

// A group's settings, kind 2, the same way.
class LocalAuditGroupReadTask : public LocalAuditObjectReadTask
{
public:
    explicit LocalAuditGroupReadTask(Element *element);
};
