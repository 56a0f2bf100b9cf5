#include "localuserdeletetask.h"

#include "capabilitiestasksupport.h"

#include "element.h"

#include <QObject>

namespace {

// The console removes a user node once the user is gone, usually before
// this task's after-run, and the task observer skips the after-run of a
// task whose element went away: the users list would keep the removed user.
// A task for the console's user node therefore works on the list, which
// stays.
Element *target(Element *element, Element *usersList)
{
    const bool userNode = element && element->elementType() == QLatin1String("LocalUser");
    return userNode && usersList ? usersList : element;
}

} // namespace

LocalUserDeleteTask::LocalUserDeleteTask(Element *element, Element *usersList)
    : UpdateTask(target(element, usersList), nullptr)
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
