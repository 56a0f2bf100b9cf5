#pragma once

#include "macitemfamily.h"
#include "macitemreadtask.h"

// Reads one category's name from the label texts (code 32 on
// "LocalMacCategory").
class LocalMacCategoryReadTask : public MacItemReadTask<MacCategoryFamily>
{
public:
    explicit LocalMacCategoryReadTask(Element *element)
        : MacItemReadTask(element)
    {
    }
};
