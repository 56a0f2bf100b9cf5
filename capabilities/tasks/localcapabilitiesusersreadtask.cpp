#include "localcapabilitiesusersreadtask.h"

#include "capabilitiestasksupport.h"
#include "localcapabilitiesuserelement.h"

#include "element.h"
#include "localnamedecoder.h"
#include "module.h"

#include <QObject>

#include <cstring>

using namespace CapabilitiesTaskSupport;

LocalCapabilitiesUsersReadTask::LocalCapabilitiesUsersReadTask(Element *element)
    : ReadContentTask(element)
{
    setDescription(QObject::tr("Read user list with capabilities"));
}

void LocalCapabilitiesUsersReadTask::run()
{
    readUsers();
    ReadContentTask::run();
}

void LocalCapabilitiesUsersReadTask::readUsers()
{
    m_results.clear();
    int nameless = 0;
    CapDb db;
    if (!startIteration(this, db))
        return;
    {
        const LocalNameDecoder names;
        const CapIteration iteration(db.get());
        while (const CapEntry entry{getcapent_r(db.get())}) {
            // The library hands an empty name over as a null pointer: such
            // an entry belongs to nobody and cannot be shown or changed.
            if (!entry->name) {
                ++nameless;
                continue;
            }
            auto user
                = std::make_unique<CapabilitiesElementData>(names.decode(entry->name, int(std::strlen(entry->name))));
            user->setLinuxCapabilities(entry->linux_set);
            user->setVelcorCapabilities(entry->velcor_set);
            m_results.push_back(std::move(user));
        }
    }
    db.reset();
    if (nameless > 0) {
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(QObject::tr("Skipped %1 capability entry(s) without a user name").arg(nameless));
    } else {
        setStatus(TaskStatus::Done);
    }
}

void LocalCapabilitiesUsersReadTask::afterRun()
{
    Element *list = element();
    if (!list || status() == TaskStatus::Failed)
        return;
    Module *itemModule = list->module();
    QList<TreeNode *> items;
    items.reserve(int(m_results.size()));
    for (std::unique_ptr<CapabilitiesElementData> &result : m_results) {
        auto *item = new LocalCapabilitiesUserElement(itemModule, &Module::isAdministratorHierarchy);
        item->setTitle(result->name());
        item->setElementData(result.release());
        items.append(item);
    }
    // Its memory goes before the list takes the items, and is used again.
    m_results.clear();
    m_results.shrink_to_fit();
    list->clearDelete();
    list->append(items);
}
