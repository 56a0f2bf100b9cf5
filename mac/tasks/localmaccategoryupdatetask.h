#pragma once

#include "macitemfamily.h"
#include "macitemupdatetask.h"

// Renames a category (code 64 on "LocalMacCategory"): the put replaces the
// stored entry of the category's bit. Another category of the same name is a
// conflict.
class LocalMacCategoryUpdateTask : public MacItemUpdateTask<MacCategoryFamily>
{
public:
    LocalMacCategoryUpdateTask(Element *element, const ElementData *data)
        : MacItemUpdateTask(element, data)
    {
    }
};
