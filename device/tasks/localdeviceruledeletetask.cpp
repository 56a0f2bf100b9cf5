/*
 * Removes a stored device rule unless records still name it. The task works on the light data of
 * the element's node; run() looks for records using the rule, removes it if there are none and
 * logs either result, and afterRun() requests the commit.
 */
#include "localdeviceruledeletetask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "rulelightelementdata.h"

#include <klov/rulesfile.h>

using namespace DeviceTaskSupport;

namespace {

const ElementData *lightData(const Element *element)
{
    // A missing element or data of another type gives null, which the base class then receives as
    // the task's data.
    return element ? dynamic_cast<const RuleLightElementData *>(element->elementData()) : nullptr;
}

} // namespace

LocalDeviceRuleDeleteTask::LocalDeviceRuleDeleteTask(Element *element)
    : DeleteTask(element, lightData(element))
{
    setDescription(QObject::tr("Remove device access control rule"));
}

LocalDeviceRuleDeleteTask::~LocalDeviceRuleDeleteTask() = default;

void LocalDeviceRuleDeleteTask::run()
{
    removeRule();
    DeleteTask::run();
}

void LocalDeviceRuleDeleteTask::removeRule()
{
    const auto *data = TaskConventions::targetData<RuleLightElementData>(this);
    if (!data)
        return;
    bool removed = true;
    QString error;
    // Inside the try because the lookup throws when the records cannot be read; the rule then
    // stays, as its use is unknown.
    try {
        // Records that name the rule would make every later commit fail.
        error = ruleInUseError(data->name(), recordsNamingRule(toStd(data->name())));
        // With two records naming the rule the error is not empty, so remove() is not reached and
        // the refusal is logged as a failure.
        removed = error.isEmpty();
        if (removed)
            KLOV::RulesFile::instance().remove(toStd(data->name()));
    } catch (const std::exception &e) {
        removed = false;
        error = exceptionText(e);
    }
    TaskConventions::logAndDecide(this, MLog::DeviceAccessRules, removed, error, data->name(), removedRuleText());
}

void LocalDeviceRuleDeleteTask::afterRun()
{
    // A failed removal leads to a commit request only in paranoid mode.
    requestCommit(*this, element());
    DeleteTask::afterRun();
}
