/*
 * The database write comes from LocalAuditObjectUpdateTask; this code adds the follow-up in the
 * separate list of objects with personal settings. After the base step it looks for the object's
 * item by title, appends one if there is none, and copies the written data into it. With paranoid
 * set it asks the list for a new read instead.
 */
#include "localobjectauditupdatetask.h"

#include "auditelementdata.h"
#include "audittasksupport.h"
#include "localauditgroupelement.h"
#include "localaudituserelement.h"

#include "element.h"
#include "module.h"

LocalObjectAuditUpdateTask::LocalObjectAuditUpdateTask(Element *element, const ElementData *data, Element *list,
                                                       int kind, const QString &description)
    : LocalAuditObjectUpdateTask(element, data, kind, description)
    , m_list(list)
{
}

void LocalObjectAuditUpdateTask::afterRun()
{
    Element *target = element();
    if (!target)
        return;
    UpdateTask::afterRun();
    Element *list = m_list.data();
    // A list never read shows nothing to keep in step.
    if (!list || list->canFetchMore())
        return;
    // This test comes before the status test, so the list is read again after a failed update too.
    if (isParanoid()) {
        if (list->availableOperations() & Operation::ReadChildren)
            list->performOperation(Operation::ReadChildren, nullptr, 0);
        return;
    }
    const auto *written = dynamic_cast<const AuditElementData *>(data());
    if (status() == TaskStatus::Failed || !written)
        return;
    Element *item = nullptr;
    // When user1 is saved for the first time no title matches and an item is added; the next save
    // finds that item and changes only its data.
    for (TreeNode *child : list->childNodes()) {
        auto *candidate = qobject_cast<Element *>(child);
        if (candidate && candidate->title() == target->title()) {
            item = candidate;
            break;
        }
    }
    if (!item) {
        if (target->operationType() == QLatin1String("LocalUserAudit"))
            item = new LocalAuditUserElement(list->module(), &Module::isAdministratorHierarchy);
        else
            item = new LocalAuditGroupElement(list->module(), &Module::isAdministratorHierarchy);
        item->setTitle(written->name());
        // An empty object is enough, because the copy below fills new and found items alike.
        item->setElementData(new AuditElementData);
        list->append(item);
    }
    if (auto *itemData = dynamic_cast<AuditElementData *>(item->elementData()))
        *itemData = *written;
    item->emitNodeDataChanged();
    target->emitNodeDataChanged();
}

LocalUserAuditUpdateTask::LocalUserAuditUpdateTask(Element *element, const ElementData *data, Element *list)
    : LocalObjectAuditUpdateTask(element, data, list, AUD_KIND_USER, QObject::tr("Update user audit settings"))
{
}

LocalGroupAuditUpdateTask::LocalGroupAuditUpdateTask(Element *element, const ElementData *data, Element *list)
    : LocalObjectAuditUpdateTask(element, data, list, AUD_KIND_GROUP, QObject::tr("Update group audit settings"))
{
}
