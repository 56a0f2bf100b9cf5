#pragma once

#include "readpropertyheavytask.h"

// Reads one user's capabilities (code 32 on an item of the users list or on
// a "Capabilities" node). The task's data is a CapabilitiesElementData named
// with the node's title; a user without an entry reads as not valid.
class LocalCapabilitiesUserReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalCapabilitiesUserReadTask(Element *element);

    void run() override;
    // The node's own data (when it has one) takes what was read; then the
    // base hands it to the page.
    void afterRun() override;

private:
    void readUser();
};
