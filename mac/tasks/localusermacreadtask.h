#pragma once

#include "readpropertyheavytask.h"

// Reads a user's label range and maximum integrity level (code 32 on
// "LocalUserMac"). A user without entries reads as level 0, no categories,
// integrity level 0.
class LocalUserMacReadTask : public ReadPropertyHeavyTask
{
public:
    // The task data holds only "name", the element's title.
    explicit LocalUserMacReadTask(Element *element);

    void run() override;

private:
    void readLabel();
};
