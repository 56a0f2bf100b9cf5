#pragma once

#include "macitemfamily.h"
#include "macitemsreadtask.h"

// Reads the label levels (code 8 on "LocalMacLevels"), each with the users
// whose minimum or maximum label has it.
class LocalMacLevelsReadTask : public MacItemsReadTask<MacLevelFamily>
{
public:
    LocalMacLevelsReadTask(Element *element, const ElementData *data)
        : MacItemsReadTask(element, data)
    {
    }
};
