/*
 * The drop itself is run() of LocalObjectDeleteTask, so removing settings that do not exist ends
 * as done here too; only the after-run differs.
 */
#include "localobjectauditdeleteupdatetask.h"

#include "audittasksupport.h"

// onList keeps its default of false, so the task works on the audit node itself and the base
// after-run applies to that node.
LocalObjectAuditDeleteUpdateTask::LocalObjectAuditDeleteUpdateTask(Element *element, Element *list, int kind,
                                                                   const QString &description)
    : LocalObjectDeleteTask(element, list, kind, description)
{
}

void LocalObjectAuditDeleteUpdateTask::afterRun()
{
    UpdateTask::afterRun();
    stepDownList();
}

LocalUserAuditDeleteUpdateTask::LocalUserAuditDeleteUpdateTask(Element *element, Element *list)
    : LocalObjectAuditDeleteUpdateTask(element, list, AUD_KIND_USER, QObject::tr("Remove user audit settings"))
{
}

LocalGroupAuditDeleteUpdateTask::LocalGroupAuditDeleteUpdateTask(Element *element, Element *list)
    : LocalObjectAuditDeleteUpdateTask(element, list, AUD_KIND_GROUP, QObject::tr("Remove group audit settings"))
{
}
