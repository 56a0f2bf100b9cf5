#include "localcapabilitiesuserreadtask.h"

#include "capabilitiestasksupport.h"

#include "capabilitieselementdata.h"
#include "element.h"
#include "taskconventions.h"

#include <QObject>

using namespace CapabilitiesTaskSupport;

LocalCapabilitiesUserReadTask::LocalCapabilitiesUserReadTask(Element *element)
    : ReadPropertyHeavyTask(element)
{
    setDescription(QObject::tr("Read user capabilities"));
    setData(new CapabilitiesElementData(element ? element->title() : QString()));
}

void LocalCapabilitiesUserReadTask::run()
{
    readUser();
    ReadPropertyHeavyTask::run();
}

void LocalCapabilitiesUserReadTask::readUser()
{
    auto *user = TaskConventions::targetData<CapabilitiesElementData>(this);
    if (!user)
        return;
    CapDb db;
    if (!startIteration(this, db))
        return;
    bool found = false;
    {
        const CapIteration iteration(db.get());
        while (const CapEntry entry{getcapent_r(db.get())}) {
            if (decodeName(entry->name) == user->name()) {
                user->setLinuxCapabilities(entry->linux_set);
                user->setVelcorCapabilities(entry->velcor_set);
                found = true;
                break;
            }
        }
    }
    db.reset();
    if (!found)
        user->setValid(false);
    setStatus(TaskStatus::Done);
}

void LocalCapabilitiesUserReadTask::afterRun()
{
    Element *node = element();
    if (!node || status() == TaskStatus::Failed)
        return;
    const auto *user = dynamic_cast<const CapabilitiesElementData *>(data());
    if (user && dynamic_cast<CapabilitiesElementData *>(node->elementData()))
        assignData(node, *user);
    ReadPropertyHeavyTask::afterRun();
}
