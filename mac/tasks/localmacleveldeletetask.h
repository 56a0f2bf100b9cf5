#pragma once

#include "macitemdeletetask.h"
#include "macitemfamily.h"

// Removes a level by its name (code 128 on "LocalMacLevel"); the file system
// labels are set up again afterwards ("/usr/sbin/qim-init-fs").
class LocalMacLevelDeleteTask : public MacItemDeleteTask<MacLevelFamily>
{
public:
    explicit LocalMacLevelDeleteTask(Element *element)
        : MacItemDeleteTask(element)
    {
    }
};
