#pragma once

#include "deletetask.h"

// Removes a device access control rule (code 128 on a "LocalDeviceRule"
// node); the task's data is a copy of the node's.
class LocalDeviceRuleDeleteTask : public DeleteTask
{
public:
    explicit LocalDeviceRuleDeleteTask(Element *element);
    ~LocalDeviceRuleDeleteTask() override;

    void run() override;
    // Asks for a commit, then lets the base take the node out.
    void afterRun() override;

private:
    void removeRule();
};
