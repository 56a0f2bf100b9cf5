#pragma once

#include "macitemdeletetask.h"
#include "macitemfamily.h"

// Removes a category by its name (code 128 on "LocalMacCategory").
class LocalMacCategoryDeleteTask : public MacItemDeleteTask<MacCategoryFamily>
{
public:
    explicit LocalMacCategoryDeleteTask(Element *element)
        : MacItemDeleteTask(element)
    {
    }
};
