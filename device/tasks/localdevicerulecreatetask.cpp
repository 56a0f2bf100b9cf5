/*
 * Stores a new device rule and then shows it in the rules list. run() fills a library rule from
 * the task's data, adds it if the name is acceptable and logs the result; afterRun() requests a
 * commit and, on success outside paranoid mode, appends and selects a node.
 */
#include "localdevicerulecreatetask.h"

#include "devicetasksupport.h"
#include "localdeviceruleelement.h"
#include "taskconventions.h"

#include "module.h"
#include "ruleheavyelementdata.h"

#include <klov/rulesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceRuleCreateTask::LocalDeviceRuleCreateTask(Element *element, const ElementData *data)
    : CreateTask(element, data)
{
    setDescription(QObject::tr("Create device access control rule"));
}

LocalDeviceRuleCreateTask::~LocalDeviceRuleCreateTask() = default;

void LocalDeviceRuleCreateTask::run()
{
    createRule();
    CreateTask::run();
}

void LocalDeviceRuleCreateTask::createRule()
{
    const auto *data = TaskConventions::targetData<RuleHeavyElementData>(this);
    if (!data)
        return;
    KLOV::Rule rule;
    QStringList expressions;
    // Filled before the name is checked, because the log text below needs the enabled flag and the
    // expressions even when the rule is refused.
    fillRule(*data, &rule, &expressions);
    QString error = nameProblem(data->name());
    // The single flag for both ways to fail: a name problem clears it here, an exception from
    // add() in the handler.
    bool saved = error.isEmpty();
    try {
        if (saved)
            KLOV::RulesFile::instance().add(rule);
    } catch (const std::exception &e) {
        saved = false;
        error = exceptionText(e);
    }
    TaskConventions::logAndDecide(this, MLog::DeviceAccessRules, saved, error, data->name(),
                                  ruleText(rule.isEnabled(), expressions));
}

void LocalDeviceRuleCreateTask::afterRun()
{
    Element *list = element();
    if (!list)
        return;
    // Requested ahead of the early return below, which would otherwise skip it in paranoid mode.
    requestCommit(*this, list);
    CreateTask::afterRun();
    const auto *created = dynamic_cast<const RuleLightElementData *>(data());
    if (isParanoid() || status() == TaskStatus::Failed || !created)
        return;
    auto *node = new LocalDeviceRuleElement(list->module(), &Module::isAdministratorHierarchy);
    node->setTitle(created->name());
    // The task keeps its data; the node receives a separate copy of the light part only.
    node->setElementData(new RuleLightElementData(*created));
    list->append(node);
    // Last, when the node already has its title and data and is in the list.
    node->emitSetCurrentNode();
}
