#pragma once

#include "deletetask.h"

// Removes a user's capability entry (code 128 on an item of the users
// list), with a "u:default" record; a user without an entry is done
// without one.
class LocalCapabilitiesUserDeleteTask : public DeleteTask
{
public:
    explicit LocalCapabilitiesUserDeleteTask(Element *element);

    void run() override;
    // The item's page forgets its changes; then the base takes the item out.
    void afterRun() override;

private:
    // Taken when the task is made: run() touches no node.
    QString m_name;
};
