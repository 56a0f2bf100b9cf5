#include "readpropertyheavytask.h"

#include "element.h"
#include "taskobserver.h"
#include "vieweditelementwidget.h"

ReadPropertyHeavyTask::ReadPropertyHeavyTask(Element *element, const ElementData *data)
    : AbstractTask(element, data)
{
}

void ReadPropertyHeavyTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    ElementData *delivered = m_readData ? m_readData.get() : data();
    TaskObserver::instance()->notifyReadDelivered(target, delivered);
    if (auto *page = qobject_cast<ViewEditElementWidget *>(target->elementWidget(ViewEditRole)))
        page->afterSuccessfulRead(target, delivered);
}
