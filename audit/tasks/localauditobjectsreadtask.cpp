/*
 * run() gathers the entries in m_results and afterRun() turns each of them into a list item, so
 * the list is changed only once the whole read has succeeded. A failed read leaves the old items
 * in place.
 */
#include "localauditobjectsreadtask.h"

#include "audittasksupport.h"
#include "localauditgroupelement.h"
#include "localaudituserelement.h"

#include "element.h"
#include "module.h"

LocalAuditObjectsReadTask::LocalAuditObjectsReadTask(Element *list, int kind, const QString &description)
    : ReadContentTask(list)
    , m_kind(kind)
{
    setDescription(description);
}

void LocalAuditObjectsReadTask::run()
{
    if (AuditTaskSupport::readEntries(this, m_kind, &m_results))
        setStatus(TaskStatus::Done);
    ReadContentTask::run();
}

void LocalAuditObjectsReadTask::afterRun()
{
    Element *list = element();
    if (!list || status() == TaskStatus::Failed)
        return;
    QList<TreeNode *> items;
    items.reserve(int(m_results.size()));
    for (std::unique_ptr<AuditElementData> &result : m_results) {
        LocalAuditObjectElement *item = nullptr;
        // Any kind other than AUD_KIND_USER gives group items.
        if (m_kind == AUD_KIND_USER)
            item = new LocalAuditUserElement(list->module(), &Module::isAdministratorHierarchy);
        else
            item = new LocalAuditGroupElement(list->module(), &Module::isAdministratorHierarchy);
        // The title has to come first: release() hands the data to the item and leaves the pointer
        // empty, so the later clear() deletes none of it.
        item->setTitle(result->name());
        item->setElementData(result.release());
        items.append(item);
    }
    // Its memory goes before the list takes the items, and is used again.
    m_results.clear();
    // clear() alone would keep the vector's storage. From here on results() is empty.
    m_results.shrink_to_fit();
    // The list owns the new items (no Qt parent); the old ones go.
    list->clearDelete();
    list->append(items);
}

LocalAuditUsersReadTask::LocalAuditUsersReadTask(Element *list)
    : LocalAuditObjectsReadTask(list, AUD_KIND_USER, QObject::tr("Read user list with personal audit settings"))
{
}

LocalAuditGroupsReadTask::LocalAuditGroupsReadTask(Element *list)
    : LocalAuditObjectsReadTask(list, AUD_KIND_GROUP, QObject::tr("Read group list with personal audit settings"))
{
}
