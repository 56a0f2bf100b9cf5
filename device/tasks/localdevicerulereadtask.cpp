/*
 * Loads one rule by name and fills in the details that the tree node does not hold. The
 * constructor seeds heavy data from the node's light data, which supplies the lookup name;
 * readRule() then copies the stored rule over it and sets the status. afterRun() refreshes the
 * node and calls the base only when the read did not fail.
 */
#include "localdevicerulereadtask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "ruleheavyelementdata.h"

#include <klov/rulesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceRuleReadTask::LocalDeviceRuleReadTask(Element *element)
    : ReadPropertyHeavyTask(element, nullptr)
{
    setDescription(QObject::tr("Read device access control rule"));
    const auto *light = element ? dynamic_cast<const RuleLightElementData *>(element->elementData()) : nullptr;
    if (light) {
        auto *data = new RuleHeavyElementData;
        static_cast<RuleLightElementData &>(*data) = *light;
        setData(data);
    }
}

LocalDeviceRuleReadTask::~LocalDeviceRuleReadTask() = default;

void LocalDeviceRuleReadTask::run()
{
    readRule();
    ReadPropertyHeavyTask::run();
}

void LocalDeviceRuleReadTask::readRule()
{
    auto *data = TaskConventions::targetData<RuleHeavyElementData>(this);
    if (!data)
        return;
    KLOV::RulesFile &file = KLOV::RulesFile::instance();
    QString errors;
    try {
        // Held from load() to clearTable(), so that another holder of this lock cannot change the
        // table while rule still points into it.
        std::lock_guard<KLOV::RulesFile> hold(file);
        file.load();
        const auto found = file.table().find(toStd(data->name()));
        if (found == file.table().end()) {
            // The name may have gone from the file since the node was made; the table is emptied
            // on this path as well.
            file.clearTable();
            TaskConventions::fail(
                this, QObject::tr("Device access control rule \"%1\" not exists").arg(data->name()));
            return;
        }
        const KLOV::Rule &rule = *found->second;
        data->setName(fromStd(rule.name()));
        data->setEnabled(rule.isEnabled());
        data->setDescription(fromStd(rule.description()));
        // readExpressions() adds to what is there, so leftovers from an earlier read must be
        // cleared.
        data->clearExpressions();
        readExpressions(rule, data, &errors);
        file.clearTable();
    } catch (const std::exception &error) {
        TaskConventions::fail(this, exceptionText(error));
        return;
    }
    setStatus(errors.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
    setMessage(errors);
}

void LocalDeviceRuleReadTask::afterRun()
{
    Element *node = element();
    // After a failure the node keeps its previous data and the base's step is skipped.
    if (!node || status() == TaskStatus::Failed)
        return;
    const auto *read = dynamic_cast<const RuleLightElementData *>(data());
    if (auto *light = dynamic_cast<RuleLightElementData *>(node->elementData()); light && read)
        *light = *read;
    node->emitNodeDataChanged();
    ReadPropertyHeavyTask::afterRun();
}
