/*
 * Brings the page in line with a successful update and, where asked, reads the element back.
 */
#include "updatetask.h"

#include "element.h"
#include "vieweditelementwidget.h"

UpdateTask::UpdateTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}

void UpdateTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    if (auto *page = qobject_cast<ViewEditElementWidget *>(target->elementWidget(ViewEditRole))) {
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
    // The operations are tested first, so an element that offers no read is left alone.
    if (isParanoid() && (target->availableOperations() & Operation::ReadElement))
        target->performOperation(Operation::ReadElement, nullptr, 0);
}
