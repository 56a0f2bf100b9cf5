#pragma once

#include "createtask.h"

// Creates a device access control record (code 4 from the
// "LocalDeviceDevice" page); the element is the records list. The library
// checks the name against the stored records.
class LocalDeviceDeviceCreateTask : public CreateTask
{
public:
    LocalDeviceDeviceCreateTask(Element *element, const ElementData *data);
    ~LocalDeviceDeviceCreateTask() override;

    void run() override;
    // Asks for a commit, then appends the new record to the list.
    void afterRun() override;

private:
    void createRecord();
};
