/*
 * The constructor prepares a data object with the entry's name, run() fills it from the database,
 * and afterRun() copies the result into the element's own data and announces the change. A failed
 * read ends before the copy, so the element keeps its earlier settings.
 */
#include "localauditobjectreadtask.h"

#include "auditelementdata.h"
#include "audittasksupport.h"

#include "element.h"

namespace {

// The subclasses read the title in their initializer lists, where a null element has to be caught;
// it gives an empty name.
QString titleOf(const Element *element)
{
    return element ? element->title() : QString();
}

} // namespace

LocalAuditObjectReadTask::LocalAuditObjectReadTask(Element *element, int kind, const QString &name,
                                                   const QString &description)
    : ReadPropertyHeavyTask(element)
    , m_kind(kind)
{
    setDescription(description);
    setData(new AuditElementData(name));
}

void LocalAuditObjectReadTask::run()
{
    if (AuditElementData *data = AuditTaskSupport::targetData(this)) {
        // readEntry() has already failed the task when it returns false, so only success is set
        // here. A missing entry counts as success.
        if (AuditTaskSupport::readEntry(this, m_kind, data))
            setStatus(TaskStatus::Done);
    }
    ReadPropertyHeavyTask::run();
}

void LocalAuditObjectReadTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    // The default node holds the default settings for the other pages.
    if (m_kind == AUD_KIND_DEFAULT && !target->elementData())
        target->setElementData(new AuditElementData);
    // A user or group node without data of this type gets no copy and no signal, but the base
    // after-run still follows.
    auto *nodeData = dynamic_cast<AuditElementData *>(target->elementData());
    const auto *read = dynamic_cast<const AuditElementData *>(data());
    if (nodeData && read) {
        *nodeData = *read;
        target->emitNodeDataChanged();
    }
    ReadPropertyHeavyTask::afterRun();
}

LocalAuditDefaultReadTask::LocalAuditDefaultReadTask(Element *element)
    : LocalAuditObjectReadTask(element, AUD_KIND_DEFAULT, QStringLiteral("root"),
                               QObject::tr("Read default audit settings"))
{
}

LocalAuditUserReadTask::LocalAuditUserReadTask(Element *element)
    : LocalAuditObjectReadTask(element, AUD_KIND_USER, titleOf(element), QObject::tr("Read user audit settings"))
{
}

LocalAuditGroupReadTask::LocalAuditGroupReadTask(Element *element)
    : LocalAuditObjectReadTask(element, AUD_KIND_GROUP, titleOf(element), QObject::tr("Read group audit settings"))
{
}
