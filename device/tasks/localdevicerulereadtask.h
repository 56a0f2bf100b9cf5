#pragma once

#include "readpropertyheavytask.h"

// Reads one device access control rule in full (code 32 on a
// "LocalDeviceRule" node). Stored expressions that no longer parse are left
// out and reported (status 3).
class LocalDeviceRuleReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalDeviceRuleReadTask(Element *element);
    ~LocalDeviceRuleReadTask() override;

    void run() override;
    // Copies the light part into the node, then hands the data to the page.
    void afterRun() override;

private:
    void readRule();
};
