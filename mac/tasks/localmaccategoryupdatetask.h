#pragma once

#include "updatetask.h"

// Renames a category (code 64 on "LocalMacCategory"): the put replaces the
// stored entry of the category's bit. Another category of the same name is a
// conflict.
class LocalMacCategoryUpdateTask : public UpdateTask
{
public:
    LocalMacCategoryUpdateTask(Element *element, const ElementData *data);

    void run() override;
    void afterRun() override;

private:
    void updateCategory();
};
