#pragma once

#include "createtask.h"

// Creates a category (code 4 from the "LocalMacCategory" page); the element is
// the categories container. Neither its name nor its digit may be taken.
class LocalMacCategoryCreateTask : public CreateTask
{
public:
    // The new item's name becomes its value in decimal.
    LocalMacCategoryCreateTask(Element *element, const ElementData *data);

    void run() override;
    // Appends the new category to the container (with "paranoid" false).
    void afterRun() override;

private:
    void createCategory();
};
