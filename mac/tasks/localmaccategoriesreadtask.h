#pragma once

#include "macitemfamily.h"
#include "macitemsreadtask.h"

// Reads the label categories (code 8 on "LocalMacCategories"), each with the
// users whose maximum label holds it.
class LocalMacCategoriesReadTask : public MacItemsReadTask<MacCategoryFamily>
{
public:
    LocalMacCategoriesReadTask(Element *element, const ElementData *data)
        : MacItemsReadTask(element, data)
    {
    }
};
