/*
 * Refreshes the container after a successful creation by requesting its children again, but only
 * in paranoid mode.
 */
#include "createtask.h"

#include "element.h"

CreateTask::CreateTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}

void CreateTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    if (isParanoid())
        target->performOperation(Operation::ReadChildren, nullptr, 1);
}
