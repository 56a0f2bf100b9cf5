#pragma once

#include "deletetask.h"

// Removes a category by its name (code 128 on "LocalMacCategory").
class LocalMacCategoryDeleteTask : public DeleteTask
{
public:
    explicit LocalMacCategoryDeleteTask(Element *element);

    void run() override;

private:
    void removeCategory();
};
