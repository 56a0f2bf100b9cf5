#pragma once

#include "abstracttask.h"

// Reads a container's children (code 8).
//
// The base after-run is the console's own refresh: it tells the views that
// the container's children were reloaded. Whatever the plug-in's after-run
// does, a container counts as read once a read of it did not fail.
class TESK_FRAMEWORK_EXPORT ReadContentTask : public AbstractTask
{
public:
    explicit ReadContentTask(Element *element, const ElementData *data = nullptr);

    void afterRun() override;

protected:
    void afterRunFinished() override;
};
