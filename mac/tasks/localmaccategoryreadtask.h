#pragma once

#include "readpropertyheavytask.h"

// Reads one category's name from the label texts (code 32 on
// "LocalMacCategory").
class LocalMacCategoryReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalMacCategoryReadTask(Element *element);

    void run() override;
    void afterRun() override;

private:
    void readCategory();
};
