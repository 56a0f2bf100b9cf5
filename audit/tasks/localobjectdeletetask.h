#pragma once

#include "updatetask.h"

#include "element.h"

#include <QPointer>

// Drops a user's or group's personal settings by the node's title: when the
// console removes the user or group (code 128 on its node), and, through
// LocalObjectAuditDeleteUpdateTask, from its "Audit" node. Nothing to drop
// is no failure: the task then ends done without a log record. The after-run
// takes the object's item out of the list of users (or groups) with personal
// settings, when that list was read. While the system's audit daemon manages
// the settings (every audit page is read-only then), the removal of a user
// or group leaves them alone and says so (status 3).
class LocalObjectDeleteTask : public UpdateTask
{
public:
    // element: the node whose title names the object; list: the users or
    // groups list, not owned. onList: the task works on the list rather than
    // on element (see LocalUserDeleteTask).
    LocalObjectDeleteTask(Element *element, Element *list, int kind, const QString &description, bool onList = false);

    int kind() const { return m_kind; }
    QString name() const { return m_name; }

    void run() override;
    // The list step-down only: the console's node is the console's.
    void afterRun() override;

protected:
    // Keeps the list in step with the drop.
    void stepDownList();

private:
    QPointer<Element> m_list;
    int m_kind;
    QString m_name;
    bool m_accountRemoval;
    bool m_leftAlone = false;
};

// The console removes a user ("LocalUser" node), kind 1, with the users list.
// The console takes the user's node out of the tree and deletes it right
// after it announced the removal, long before this task ends, so the task
// works on the list (its after-run runs while the list lives) and keeps only
// the user's name.
class LocalUserDeleteTask : public LocalObjectDeleteTask
{
public:
    LocalUserDeleteTask(Element *element, Element *list);
};

// The console removes a group ("LocalGroup" node), kind 2, with the groups
// list; it works on the list, as LocalUserDeleteTask does.
class LocalGroupDeleteTask : public LocalObjectDeleteTask
{
public:
    LocalGroupDeleteTask(Element *element, Element *list);
};
