#pragma once

#include "abstracttask.h"

// Removes an element (code 128).
//
// The base after-run, unless the run failed: the element's node leaves the
// tree and is deleted; with "paranoid" true its container is read again
// (code 8, flag 1) as well.
class TESK_FRAMEWORK_EXPORT DeleteTask : public AbstractTask
{
public:
    explicit DeleteTask(Element *element, const ElementData *data = nullptr);

    void afterRun() override;
};
