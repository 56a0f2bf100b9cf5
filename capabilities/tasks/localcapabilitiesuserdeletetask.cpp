#include "localcapabilitiesuserdeletetask.h"

#include "capabilitiestasksupport.h"

#include "element.h"
#include "vieweditelementwidget.h"

#include <QObject>

LocalCapabilitiesUserDeleteTask::LocalCapabilitiesUserDeleteTask(Element *element)
    : DeleteTask(element)
    , m_name(element ? element->title() : QString())
{
    setDescription(QObject::tr("Remove user capabilities"));
}

void LocalCapabilitiesUserDeleteTask::run()
{
    CapabilitiesTaskSupport::removeEntry(this, m_name);
    DeleteTask::run();
}

void LocalCapabilitiesUserDeleteTask::afterRun()
{
    Element *node = element();
    if (!node || (!isParanoid() && status() == TaskStatus::Failed))
        return;
    if (auto *page = qobject_cast<ViewEditElementWidget *>(node->elementWidget(ViewEditRole)))
        page->setUnchanged();
    DeleteTask::afterRun();
}
