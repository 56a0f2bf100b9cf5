#include "localdeviceruleupdatetask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "mlog.h"
#include "ruleheavyelementdata.h"

#include <klov/rulesfile.h>

#include <mutex>

using namespace DeviceTaskSupport;

LocalDeviceRuleUpdateTask::LocalDeviceRuleUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update device access control rule"));
    if (const auto *light = element ? dynamic_cast<const RuleLightElementData *>(element->elementData()) : nullptr)
        m_oldName = light->name();
}

LocalDeviceRuleUpdateTask::~LocalDeviceRuleUpdateTask() = default;

void LocalDeviceRuleUpdateTask::run()
{
    updateRule();
    UpdateTask::run();
}

void LocalDeviceRuleUpdateTask::updateRule()
{
    const auto *data = TaskConventions::targetData<RuleHeavyElementData>(this);
    if (!data)
        return;
    KLOV::Rule rule;
    QStringList expressions;
    fillRule(*data, &rule, &expressions);
    // A new name is checked as on a create; a name already stored is kept.
    QString error = data->name() != m_oldName ? nameProblem(data->name()) : QString();
    bool saved = error.isEmpty();
    try {
        // A rename takes the old name away from the records that name it.
        if (saved && data->name() != m_oldName)
            error = ruleInUseError(m_oldName, recordsNamingRule(toStd(m_oldName)));
        saved = error.isEmpty();
        if (saved) {
            // What the page cannot show stays as it is stored.
            KLOV::RulesFile &file = KLOV::RulesFile::instance();
            std::lock_guard<KLOV::RulesFile> hold(file);
            file.load();
            const auto stored = file.table().find(toStd(m_oldName));
            if (stored != file.table().end())
                keepUnparsedExpressions(*stored->second, &rule, &expressions);
            file.clearTable();
            file.update(toStd(m_oldName), rule);
        }
    } catch (const std::exception &e) {
        saved = false;
        error = exceptionText(e);
    }
    MLog *log = MLog::instance();
    bool logged = true;
    if (data->name() != m_oldName)
        logged = log->writeUserLog(MLog::DeviceAccessRules, saved, m_oldName, removedRuleText(), QString());
    logged = log->writeUserLog(MLog::DeviceAccessRules, saved, data->name(),
                               ruleText(rule.isEnabled(), expressions), QString())
        && logged;
    TaskConventions::decide(this, saved, error, logged);
}

void LocalDeviceRuleUpdateTask::afterRun()
{
    Element *node = element();
    if (!node)
        return;
    requestCommit(*this, node);
    const auto *changed = dynamic_cast<const RuleLightElementData *>(data());
    // In paranoid mode or after a failure the node keeps its old name and data; the base's step
    // still runs.
    if (!isParanoid() && status() != TaskStatus::Failed && changed) {
        if (auto *light = dynamic_cast<RuleLightElementData *>(node->elementData()))
            *light = *changed;
        else
            node->setElementData(new RuleLightElementData(*changed));
        node->setTitle(changed->name());
        node->emitNodeDataChanged();
    }
    UpdateTask::afterRun();
}
