#pragma once

#include "abstracttask.h"

// Any other work on an element with data (for example a commit). The base
// after-run does nothing.
class TESK_FRAMEWORK_EXPORT ElementTask : public AbstractTask
{
public:
    ElementTask(Element *element, const ElementData *data);
};
