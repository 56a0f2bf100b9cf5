#pragma once

#include "readpropertyheavytask.h"

// Reads one integrity level's text (code 32 on "LocalMacILevel").
class LocalMacILevelReadTask : public ReadPropertyHeavyTask
{
public:
    explicit LocalMacILevelReadTask(Element *element);

    void run() override;
    void afterRun() override;

private:
    void readLevel();
};
