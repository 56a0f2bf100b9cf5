#pragma once

#include "abstracttask.h"

// Updates an element from the page's data (code 64).
//
// The base after-run, unless the run failed: the page's
// afterSuccessfulUpdate() and setUnchanged(); with "paranoid" true the
// element is then read again (code 32), the console's own refresh.
class TESK_FRAMEWORK_EXPORT UpdateTask : public AbstractTask
{
public:
    UpdateTask(Element *element, const ElementData *data);

    void afterRun() override;
};
