#pragma once

#include "macitemfamily.h"
#include "macitemupdatetask.h"

// Renames a level (code 64 on "LocalMacLevel"): the put replaces the stored
// entry of the level's number. Another level of the same name is a conflict.
class LocalMacLevelUpdateTask : public MacItemUpdateTask<MacLevelFamily>
{
public:
    LocalMacLevelUpdateTask(Element *element, const ElementData *data)
        : MacItemUpdateTask(element, data)
    {
    }
};
