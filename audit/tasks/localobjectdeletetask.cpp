/*
 * Drops one object's settings entry and then takes its item out of the list. The constructor
 * copies the title, so neither run() nor stepDownList() needs the element again. run() hands over
 * to the base's run() on both of its ways out, and the status and m_leftAlone it leaves decide
 * what stepDownList() does. The list is held by a QPointer, which turns null when the list is
 * destroyed.
 */
#include "localobjectdeletetask.h"

#include "audittasksupport.h"
#include "element.h"
#include "mlog.h"
#include "taskconventions.h"

#include <cerrno>

LocalObjectDeleteTask::LocalObjectDeleteTask(Element *element, Element *list, int kind, const QString &description,
                                             bool onList)
    : UpdateTask(onList ? list : element, nullptr)
    , m_list(list)
    , m_kind(kind)
    , m_name(element ? element->title() : QString())
    , m_accountRemoval(onList)
{
    setDescription(description);
}

void LocalObjectDeleteTask::run()
{
    // Without onList the drop goes ahead even while the daemon manages the settings.
    if (m_accountRemoval && AuditTaskSupport::daemonManagesSettings()) {
        m_leftAlone = true;
        setStatus(TaskStatus::DoneWithWarning);
        setMessage(QObject::tr("The system's audit daemon manages the audit settings: those of \"%1\" are left as "
                               "they are.")
                       .arg(m_name));
        UpdateTask::run();
        return;
    }
    QString callText;
    const AuditTaskSupport::CallResult call = AuditTaskSupport::removeEntry(m_kind, m_name, &callText);
    // ENOENT means "no entry" only when the call had opened; the same error without that goes
    // through the log and decide().
    if (call.opened && !call.ok() && call.error == ENOENT) {
        // The object had no personal settings: nothing dropped, nothing to log.
        setStatus(TaskStatus::Done);
    } else {
        const bool stored = MLog::instance()->writeUserLog(MLog::AuditSettings, call.ok(), m_name,
                                                           AuditTaskSupport::dropText(m_kind), QString());
        TaskConventions::decide(this, call.ok(), AuditTaskSupport::callFailed(callText, call.error), stored);
    }
    UpdateTask::run();
}

void LocalObjectDeleteTask::afterRun()
{
    stepDownList();
}

void LocalObjectDeleteTask::stepDownList()
{
    Element *list = m_list.data();
    if (!list || list->canFetchMore() || m_leftAlone)
        return;
    // Tested before the status, so a failed drop reads the list again too, where the list offers
    // that operation.
    if (isParanoid()) {
        if (list->availableOperations() & Operation::ReadChildren)
            list->performOperation(Operation::ReadChildren, nullptr, 0);
        return;
    }
    if (status() == TaskStatus::Failed)
        return;
    for (TreeNode *child : list->childNodes()) {
        auto *item = qobject_cast<Element *>(child);
        if (item && item->title() == m_name) {
            list->removeOne(item);
            // Items of a read list have no Qt parent: the list owned it.
            item->deleteLater();
            // Only the first item with the name goes; the loop ends with the removal.
            return;
        }
    }
}

LocalUserDeleteTask::LocalUserDeleteTask(Element *element, Element *list)
    : LocalObjectDeleteTask(element, list, AUD_KIND_USER, QObject::tr("Remove user audit settings"), true)
{
}

LocalGroupDeleteTask::LocalGroupDeleteTask(Element *element, Element *list)
    : LocalObjectDeleteTask(element, list, AUD_KIND_GROUP, QObject::tr("Remove group audit settings"), true)
{
}
