#pragma once

#include "createtask.h"

// Creates a level (code 4 from the "LocalMacLevel" page); the element is the
// levels container. Neither its name nor its number may be taken. The file
// system labels are set up again afterwards ("/usr/sbin/qim-init-fs").
class LocalMacLevelCreateTask : public CreateTask
{
public:
    LocalMacLevelCreateTask(Element *element, const ElementData *data);

    void run() override;
    // Appends the new level to the container (with "paranoid" false).
    void afterRun() override;

private:
    void createLevel();
};
