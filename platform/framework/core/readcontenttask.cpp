#include "readcontenttask.h"

#include "element.h"

ReadContentTask::ReadContentTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}

void ReadContentTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    target->setFetched(true);
    target->emitNodeDataChanged();
}

void ReadContentTask::afterRunFinished()
{
    if (Element *target = element()) {
        if (status() != TaskStatus::Failed)
            target->setFetched(true);
    }
}
