#pragma once

#include "macitemcreatetask.h"
#include "macitemfamily.h"

// Creates a level (code 4 from the "LocalMacLevel" page); the element is the
// levels container. Neither its name nor its number may be taken. The file
// system labels are set up again afterwards ("/usr/sbin/qim-init-fs").
class LocalMacLevelCreateTask : public MacItemCreateTask<MacLevelFamily>
{
public:
    LocalMacLevelCreateTask(Element *element, const ElementData *data)
        : MacItemCreateTask(element, data)
    {
    }
};
