#pragma once

#include "createtask.h"

// Creates a device access control rule (code 4 from the "LocalDeviceRule"
// page); the element is the rules list.
class LocalDeviceRuleCreateTask : public CreateTask
{
public:
    LocalDeviceRuleCreateTask(Element *element, const ElementData *data);
    ~LocalDeviceRuleCreateTask() override;

    void run() override;
    // Asks for a commit, then appends the new rule to the list.
    void afterRun() override;

private:
    void createRule();
};
