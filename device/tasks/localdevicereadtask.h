#pragma once

#include "readpropertyheavytask.h"

// Reads one device access control record in full (code 32 on a
// "LocalDeviceDevice" node). The task's data is a DeviceHeavyElementData
// whose light part is the node's; the read fills the rest. Stored
// expressions that no longer parse are left out and reported (status 3).
class LocalDeviceReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalDeviceReadTask(Element *element);
    ~LocalDeviceReadTask() override;

    void run() override;
    // Copies the light part into the node, then hands the data to the page.
    void afterRun() override;

private:
    void readRecord();
};
