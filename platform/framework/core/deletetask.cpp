#include "deletetask.h"

#include "element.h"

DeleteTask::DeleteTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}

void DeleteTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    auto *container = qobject_cast<Element *>(target->parentNode());
    if (container)
        container->removeOne(target);
    // Owned nodes go now; a node a module owns stays with its module.
    if (!target->QObject::parent())
        target->deleteLater();
    if (container && isParanoid() && (container->availableOperations() & Operation::ReadChildren))
        container->performOperation(Operation::ReadChildren, nullptr, 1);
}
