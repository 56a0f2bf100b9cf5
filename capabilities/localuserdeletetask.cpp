#include "localuserdeletetask.h"

#include "capabilitiestasksupport.h"

#include "element.h"

#include <QObject>

LocalUserDeleteTask::LocalUserDeleteTask(Element *element, Element *usersList)
    : UpdateTask(element, nullptr)
    , m_name(element ? element->title() : QString())
    , m_usersList(usersList)
{
    setDescription(QObject::tr("Remove user capabilities"));
}

void LocalUserDeleteTask::run()
{
    CapabilitiesTaskSupport::removeEntry(this, m_name);
    UpdateTask::run();
}

void LocalUserDeleteTask::afterRun()
{
    UpdateTask::afterRun();
    Element *list = m_usersList.data();
    // A list that was never read does not hold the user yet.
    if (!list || list->canFetchMore())
        return;
    if (isParanoid()) {
        if (list->availableOperations() & Operation::ReadChildren)
            list->performOperation(Operation::ReadChildren, nullptr, 0);
        return;
    }
    if (status() == TaskStatus::Failed)
        return;
    if (Element *item = CapabilitiesTaskSupport::findItem(list, m_name)) {
        list->removeOne(item);
        delete item;
    }
}
