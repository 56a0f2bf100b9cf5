/*
 * Writes one audit entry when the task runs and brings the node in step afterwards. The
 * constructor fixes the entry's name; store() puts the entry, logs the outcome and decides the
 * status; afterRun() reads that status before it touches the node. The three subclasses supply
 * only the kind and the description.
 */
#include "localauditobjectupdatetask.h"

#include "accountlock.h"
#include "auditelementdata.h"
#include "audittasksupport.h"

#include "element.h"
#include "mlog.h"
#include "taskconventions.h"

#include <memory>

LocalAuditObjectUpdateTask::LocalAuditObjectUpdateTask(Element *element, const ElementData *data, int kind,
                                                       const QString &description)
    : UpdateTask(element, data)
    , m_kind(kind)
{
    setDescription(description);
    // A null element leaves the name the data came with, except for the default settings, whose
    // name needs no node.
    if (auto *audit = dynamic_cast<AuditElementData *>(this->data())) {
        if (kind == AUD_KIND_DEFAULT)
            audit->setName(QStringLiteral("root"));
        else if (element)
            audit->setName(element->title());
    }
}

void LocalAuditObjectUpdateTask::run()
{
    store();
    UpdateTask::run();
}

void LocalAuditObjectUpdateTask::store()
{
    const AuditElementData *data = AuditTaskSupport::targetData(this);
    if (!data)
        return;
    // A user's or group's settings: held until the put returned, so that
    // the account cannot go in between.
    std::unique_ptr<AccountLock> account;
    // The default settings belong to no account, so for them the pointer stays null.
    if (m_kind == AUD_KIND_USER || m_kind == AUD_KIND_GROUP) {
        account = std::make_unique<AccountLock>(m_kind == AUD_KIND_USER ? AccountLock::User : AccountLock::Group,
                                                data->name());
        // Without the lock nothing is put and no log record is written.
        if (!AccountLock::lockOrFail(this, *account))
            return;
    }
    QString callText;
    const AuditTaskSupport::CallResult call = AuditTaskSupport::putEntry(m_kind, *data, &callText);
    // The record carries call.ok(), so it has to follow the put; a failed put is logged too.
    const bool stored = MLog::instance()->writeUserLog(
        MLog::AuditSettings, call.ok(), data->name(),
        AuditTaskSupport::changeText(m_kind, data->successAudit(), data->failAudit()), QString());
    TaskConventions::decide(this, call.ok(), AuditTaskSupport::callFailed(callText, call.error), stored);
}

void LocalAuditObjectUpdateTask::afterRun()
{
    Element *target = element();
    if (!target)
        return;
    // Any status but Failed, a warning included, updates the node. The signal follows the copy, so
    // that listeners find the new settings.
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
