/*
 * Hands the element and data to AbstractTask, adding nothing itself.
 */
#include "elementtask.h"

ElementTask::ElementTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}
