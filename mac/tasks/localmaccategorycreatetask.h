#pragma once

#include "macitemcreatetask.h"
#include "macitemfamily.h"

// Creates a category (code 4 from the "LocalMacCategory" page); the element is
// the categories container. Neither its name nor its digit may be taken.
// The new item's name becomes its value in decimal.
class LocalMacCategoryCreateTask : public MacItemCreateTask<MacCategoryFamily>
{
public:
    LocalMacCategoryCreateTask(Element *element, const ElementData *data)
        : MacItemCreateTask(element, data)
    {
    }
};
