#pragma once

#include "macitemfamily.h"
#include "macitemreadtask.h"

// Reads one level's name from the label texts (code 32 on "LocalMacLevel").
class LocalMacLevelReadTask : public MacItemReadTask<MacLevelFamily>
{
public:
    explicit LocalMacLevelReadTask(Element *element)
        : MacItemReadTask(element)
    {
    }
};
