#pragma once

#include "readpropertyheavytask.h"

// Reads one level's name from the label texts (code 32 on "LocalMacLevel").
class LocalMacLevelReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalMacLevelReadTask(Element *element);

    void run() override;
    void afterRun() override;

private:
    void readLevel();
};
