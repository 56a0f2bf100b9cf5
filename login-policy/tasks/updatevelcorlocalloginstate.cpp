/*
 * Writes the mode carried by the task's data to the policy file, then refreshes the page. run()
 * records the outcome as the task's status, and afterRun() uses that status to decide whether the
 * page counts as saved.
 */
#include "updatevelcorlocalloginstate.h"

#include "element.h"
#include "readvelcorlocalloginstate.h"
#include "velcorconffile.h"
#include "velcorlocallogindata.h"
#include "vieweditelementwidget.h"

#include <QObject>

UpdateVelcorLocalLoginState::UpdateVelcorLocalLoginState(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update velcor login user rules"));
}

void UpdateVelcorLocalLoginState::run()
{
    // Null data or data of another type gives null here, and the task fails before the file is
    // touched.
    const auto *policy = dynamic_cast<const VelcorLocalLoginData *>(data());
    if (!policy) {
        setStatus(TaskStatus::Failed);
        AbstractTask::run();
        return;
    }

    const VelcorConfFile::OperationResult result = VelcorConfFile::writeLoginLocal(policy->value());
    if (result.errors.isEmpty()) {
        setStatus(TaskStatus::Done);
    } else {
        setStatus(TaskStatus::Failed);
        setMessage(ReadVelcorLocalLoginState::errorMessage(result.errors));
    }
    AbstractTask::run();
}

void UpdateVelcorLocalLoginState::afterRun()
{
    Element *target = element();
    if (!target)
        return;

    // Also after a failure: the page then shows the file as it really is.
    if (target->availableOperations() & Operation::ReadElement)
        target->performOperation(Operation::ReadElement, nullptr, 0);

    auto *page = qobject_cast<ViewEditElementWidget *>(target->elementWidget(ViewEditRole));
    // The status is that of this write, not of the read requested above; after a failure the page
    // is not marked unchanged.
    if (status() != TaskStatus::Failed && page) {
        page->afterSuccessfulUpdate();
        page->setUnchanged();
    }
}
