#pragma once

#include "updatetask.h"

// Renames a level (code 64 on "LocalMacLevel"): the put replaces the stored
// entry of the level's number. Another level of the same name is a conflict.
class LocalMacLevelUpdateTask : public UpdateTask
{
public:
    LocalMacLevelUpdateTask(Element *element, const ElementData *data);

    void run() override;
    void afterRun() override;

private:
    void updateLevel();
};
