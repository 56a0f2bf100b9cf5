#include "localcapabilitiesuserreadtask.h"

#include "capabilitiestasksupport.h"

#include "capabilitieselementdata.h"
#include "element.h"
#include "taskconventions.h"

#include <QObject>

#include <cstring>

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
    // The entries are compared by their bytes where that answers as the
    // comparison of the decoded names does: most are not the user, and
    // decoding every name of a long database for each user made a read of
    // every user's capabilities (an export) spend most of its time there.
    const QString name = user->name();
    const QByteArray wanted = name.toLocal8Bit();
    const bool wantedExact = QString::fromLocal8Bit(wanted) == name;
    const auto isUser = [&](const char *entryName) {
        if (!entryName)
            return decodeName(entryName) == name;
        if (wantedExact) {
            if (std::strcmp(entryName, wanted.constData()) == 0)
                return true;
            // A name of plain ASCII bytes decodes to itself: other bytes
            // are another name.
            const auto *byte = reinterpret_cast<const unsigned char *>(entryName);
            while (*byte && *byte < 0x80)
                ++byte;
            if (!*byte)
                return false;
        }
        return decodeName(entryName) == name;
    };
    bool found = false;
    {
        const CapIteration iteration(db.get());
        while (const CapEntry entry{getcapent_r(db.get())}) {
            if (isUser(entry->name)) {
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
