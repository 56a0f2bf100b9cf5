#pragma once

#include "readpropertyheavytask.h"

// Reads the "Mac" node (code 32): the MAC mode of each network service,
// under "Services" in the task's data. The subsystem's own state comes from
// the MAC state object, which the page asks itself.
class MacReadTask : public ReadPropertyHeavyTask
{
public:
    explicit MacReadTask(Element *element);

    void run() override;
};
