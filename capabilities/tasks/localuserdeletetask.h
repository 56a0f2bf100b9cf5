#pragma once

#include "updatetask.h"

#include <QPointer>

// Removes a user's capability entry from the console's user node (the user
// is being removed) or from the "Capabilities" node under it (its page was
// saved without personal capabilities), with a "u:default" record; a user
// without an entry is done without one. The users list loses the user's
// item. For the console's user node the task's element is the users list:
// the console deletes the user node meanwhile, and the list must still
// lose the item.
class LocalUserDeleteTask : public UpdateTask
{
public:
    // usersList: "Users with personal capabilities"; not owned.
    LocalUserDeleteTask(Element *element, Element *usersList);

    void run() override;
    void afterRun() override;

private:
    // Taken when the task is made: run() touches no node.
    QString m_name;
    QPointer<Element> m_usersList;
};
