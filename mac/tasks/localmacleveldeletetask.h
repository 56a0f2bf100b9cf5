#pragma once

#include "deletetask.h"

// Removes a level by its name (code 128 on "LocalMacLevel"); the file system
// labels are set up again afterwards ("/usr/sbin/qim-init-fs").
class LocalMacLevelDeleteTask : public DeleteTask
{
public:
    explicit LocalMacLevelDeleteTask(Element *element);

    void run() override;

private:
    void removeLevel();
};
