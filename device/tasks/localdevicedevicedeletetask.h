#pragma once

#include "deletetask.h"

// Removes a device access control record (code 128 on a
// "LocalDeviceDevice" node); the task's data is a copy of the node's.
class LocalDeviceDeviceDeleteTask : public DeleteTask
{
public:
    explicit LocalDeviceDeviceDeleteTask(Element *element);
    ~LocalDeviceDeviceDeleteTask() override;

    void run() override;
    // Asks for a commit, then lets the base take the node out.
    void afterRun() override;

private:
    void removeRecord();
};
