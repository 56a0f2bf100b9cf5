/*
 * The constructor settles which entry is meant, store() writes it, logs the change and has the
 * status decided, and afterRun() brings the element's own data up to date. A failed put is logged
 * as well, and whether the log record was stored goes into the decision along with the result of
 * the put.
 */
#include "localauditobjectupdatetask.h"

#include "auditelementdata.h"
#include "audittasksupport.h"

#include "element.h"
#include "mlog.h"
#include "taskconventions.h"

LocalAuditObjectUpdateTask::LocalAuditObjectUpdateTask(Element *element, const ElementData *data, int kind,
                                                       const QString &description)
    : UpdateTask(element, data)
    , m_kind(kind)
{
    setDescription(description);
    if (auto *audit = dynamic_cast<AuditElementData *>(this->data())) {
        // The default entry is named root even without an element; for the other kinds a null
        // element leaves the data's name as it was.
        if (kind == AUD_KIND_DEFAULT)
            audit->setName(QStringLiteral("root"));
        else if (element)
            audit->setName(element->title());
    }
}

void LocalAuditObjectUpdateTask::run()
{
    // Without suitable data store() returns early with the task already failed, and the base run
    // still follows.
    store();
    UpdateTask::run();
}

void LocalAuditObjectUpdateTask::store()
{
    const AuditElementData *data = AuditTaskSupport::targetData(this);
    if (!data)
        return;
    QString callText;
    const AuditTaskSupport::CallResult call = AuditTaskSupport::putEntry(m_kind, *data, &callText);
    const bool stored = MLog::instance()->writeUserLog(
        MLog::AuditSettings, call.ok(), data->name(),
        AuditTaskSupport::changeText(m_kind, data->successAudit(), data->failAudit()), QString());
    // callText belongs to the last call tried and still holds its %1, which callFailed() fills
    // from the saved errno. The text is built after a success too.
    TaskConventions::decide(this, call.ok(), AuditTaskSupport::callFailed(callText, call.error), stored);
}

void LocalAuditObjectUpdateTask::afterRun()
{
    Element *target = element();
    if (!target)
        return;
    // After a failure the node keeps its old data, though the base after-run is still called.
    if (!isParanoid() && status() != TaskStatus::Failed) {
        auto *nodeData = dynamic_cast<AuditElementData *>(target->elementData());
        const auto *written = dynamic_cast<const AuditElementData *>(data());
        if (nodeData && written) {
            *nodeData = *written;
            target->emitNodeDataChanged();
        }
    }
    UpdateTask::afterRun();
}

LocalAuditDefaultUpdateTask::LocalAuditDefaultUpdateTask(Element *element, const ElementData *data)
    : LocalAuditObjectUpdateTask(element, data, AUD_KIND_DEFAULT, QObject::tr("Update default audit settings"))
{
}

LocalAuditUserUpdateTask::LocalAuditUserUpdateTask(Element *element, const ElementData *data)
    : LocalAuditObjectUpdateTask(element, data, AUD_KIND_USER, QObject::tr("Update user audit settings"))
{
}

LocalAuditGroupUpdateTask::LocalAuditGroupUpdateTask(Element *element, const ElementData *data)
    : LocalAuditObjectUpdateTask(element, data, AUD_KIND_GROUP, QObject::tr("Update group audit settings"))
{
}
