/*
 * Removes the entry named by the task's data, logs the drop whatever its outcome, and only then
 * has the status decided from both the call and the log write. The constructor fixes the name from
 * the list item, run() does the database work, and afterRun() settles the item's page before the
 * base after-run deals with the item.
 */
#include "localauditobjectdeletetask.h"

#include "auditelementdata.h"
#include "audittasksupport.h"

#include "element.h"
#include "mlog.h"
#include "taskconventions.h"
#include "vieweditelementwidget.h"

LocalAuditObjectDeleteTask::LocalAuditObjectDeleteTask(Element *element, const ElementData *data, int kind,
                                                       const QString &description)
    : DeleteTask(element, data)
    , m_kind(kind)
{
    setDescription(description);
    // The parameter hides the member function of the same name, hence this->. Without an element
    // the data keeps the name it came with.
    if (auto *audit = dynamic_cast<AuditElementData *>(this->data())) {
        if (element)
            audit->setName(element->title());
    }
}

void LocalAuditObjectDeleteTask::run()
{
    if (const AuditElementData *data = AuditTaskSupport::targetData(this)) {
        QString callText;
        const AuditTaskSupport::CallResult call = AuditTaskSupport::removeEntry(m_kind, data->name(), &callText);
        const bool stored = MLog::instance()->writeUserLog(MLog::AuditSettings, call.ok(), data->name(),
                                                           AuditTaskSupport::dropText(m_kind), QString());
        TaskConventions::decide(this, call.ok(), AuditTaskSupport::callFailed(callText, call.error), stored);
    }
    DeleteTask::run();
}

void LocalAuditObjectDeleteTask::afterRun()
{
    Element *target = element();
    // After a failure the page and the item stay as they are, unless paranoid is set: then the
    // steps below run whatever the status.
    if (!target || (!isParanoid() && status() == TaskStatus::Failed))
        return;
    // The page showed the settings that are gone now: nothing to apply.
    if (auto *page = qobject_cast<ViewEditElementWidget *>(target->elementWidget(ViewEditRole)))
        page->setUnchanged();
    DeleteTask::afterRun();
}

LocalAuditUserDeleteTask::LocalAuditUserDeleteTask(Element *element, const ElementData *data)
    : LocalAuditObjectDeleteTask(element, data, AUD_KIND_USER, QObject::tr("Remove user audit settings"))
{
}

LocalAuditGroupDeleteTask::LocalAuditGroupDeleteTask(Element *element, const ElementData *data)
    : LocalAuditObjectDeleteTask(element, data, AUD_KIND_GROUP, QObject::tr("Remove group audit settings"))
{
}
