#pragma once

#include "auditelementdata.h"
#include "readcontenttask.h"

#include <memory>
#include <vector>

// Reads the list of users or groups with personal audit settings (code 8 on
// a list): every entry of the task's kind, in the database's order. The
// after-run replaces the list's items with one item per entry, which takes
// the entry's data over from the task.
class LocalAuditObjectsReadTask : public ReadContentTask
{
public:
    LocalAuditObjectsReadTask(Element *list, int kind, const QString &description);

    int kind() const { return m_kind; }
    const std::vector<std::unique_ptr<AuditElementData>> &results() const { return m_results; }

    void run() override;
    void afterRun() override;

private:
    int m_kind;
    std::vector<std::unique_ptr<AuditElementData>> m_results;
};

// The users list ("LocalAuditUsers"), kind 1.
class LocalAuditUsersReadTask : public LocalAuditObjectsReadTask
{
public:
    explicit LocalAuditUsersReadTask(Element *list);
};

// The groups list ("LocalAuditGroups"), kind 2.
class LocalAuditGroupsReadTask : public LocalAuditObjectsReadTask
{
public:
    explicit LocalAuditGroupsReadTask(Element *list);
};
