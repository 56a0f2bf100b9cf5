/*
 * Puts the services' MAC modes into a data object of its own and sets the status before the base
 * run.
 */
#include "macreadtask.h"

#include "serviceinfo.h"

#include <QObject>

MacReadTask::MacReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setData(new ElementData);
    setDescription(QObject::tr("MAC read"));
}

void MacReadTask::run()
{
    data()->setProperty(QStringLiteral("Services"), QVariant::fromValue(Mac::readServiceInfos()));
    setStatus(TaskStatus::Done);
    ReadPropertyHeavyTask::run();
}
