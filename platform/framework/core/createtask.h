#pragma once

#include "abstracttask.h"

// Creates a new item in a container (code 4); the element is the container.
//
// The base after-run, unless the run failed: with "paranoid" true the
// container is read again (code 8, flag 1), the console's own refresh; with
// "paranoid" false the plug-in's after-run adds the new node itself.
class TESK_FRAMEWORK_EXPORT CreateTask : public AbstractTask
{
public:
    CreateTask(Element *element, const ElementData *data);

    void afterRun() override;
};
