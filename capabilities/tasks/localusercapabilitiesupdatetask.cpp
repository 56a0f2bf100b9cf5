#include "localusercapabilitiesupdatetask.h"

#include "capabilitiestasksupport.h"
#include "localcapabilitiesuserelement.h"

#include "capabilitieselementdata.h"
#include "element.h"
#include "module.h"

using namespace CapabilitiesTaskSupport;

LocalUserCapabilitiesUpdateTask::LocalUserCapabilitiesUpdateTask(Element *element, const ElementData *data,
                                                                 Element *usersList)
    : LocalCapabilitiesUserUpdateTask(element, data)
    , m_usersList(usersList)
{
}

void LocalUserCapabilitiesUpdateTask::afterRun()
{
    UpdateTask::afterRun();
    Element *list = m_usersList.data();
    Element *node = element();
    // A list that was never read gets the new entry with its first read.
    if (!list || !node || list->canFetchMore())
        return;
    if (isParanoid()) {
        if (list->availableOperations() & Operation::ReadChildren)
            list->performOperation(Operation::ReadChildren, nullptr, 0);
        return;
    }
    const auto *user = dynamic_cast<const CapabilitiesElementData *>(data());
    if (status() == TaskStatus::Failed || !user)
        return;
    if (Element *item = findItem(list, node->title())) {
        assignData(item, *user);
        return;
    }
    auto *item = new LocalCapabilitiesUserElement(list->module(), &Module::isAdministratorHierarchy);
    item->setTitle(user->name());
    item->setElementData(user->clone());
    list->append(item);
}
