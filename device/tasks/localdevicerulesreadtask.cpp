/*
 * Reads the stored device rules and rebuilds the rules list from them. run() copies name and
 * enabled flag of each rule into m_items under the file's lock and sets the status; afterRun()
 * makes nodes of the items and swaps them for the old ones, unless the read failed.
 */
#include "localdevicerulesreadtask.h"

#include "devicetasksupport.h"
#include "localdeviceruleelement.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <klov/rulesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceRulesReadTask::LocalDeviceRulesReadTask(Element *element, const ElementData *data)
    : ReadContentTask(element, data)
{
    setDescription(QObject::tr("Read device access control rules"));
}

LocalDeviceRulesReadTask::~LocalDeviceRulesReadTask() = default;

void LocalDeviceRulesReadTask::run()
{
    readRules();
    ReadContentTask::run();
}

void LocalDeviceRulesReadTask::readRules()
{
    // Clears what an earlier run may have left, so no rule appears twice.
    m_items.clear();
    KLOV::RulesFile &file = KLOV::RulesFile::instance();
    QString warning;
    try {
        // Load, walk and empty as one step (see the records' list read).
        std::lock_guard<KLOV::RulesFile> hold(file);
        file.load();
        for (const auto &entry : file.table()) {
            auto item = std::make_unique<RuleLightElementData>();
            item->setName(fromStd(entry.second->name()));
            item->setEnabled(entry.second->isEnabled());
            m_items.push_back(std::move(item));
        }
        // The warning text is built while the lock is held, so it describes the same load as the
        // items.
        warning = damagedBlocksText(file.damagedBlocks(), KLOV::RulesFile::fileName());
        file.clearTable();
    } catch (const std::exception &error) {
        // If the walk throws at the third rule, two items are already stored; they are dropped so
        // that a failure leaves no partial result.
        m_items.clear();
        TaskConventions::fail(this, exceptionText(error));
        return;
    }
    // A block the list cannot show is told, never dropped in silence.
    setStatus(warning.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
    setMessage(warning);
}

void LocalDeviceRulesReadTask::afterRun()
{
    Element *list = element();
    if (!list || status() == TaskStatus::Failed)
        return;
    QList<TreeNode *> nodes;
    for (std::unique_ptr<RuleLightElementData> &item : m_items) {
        auto *node = new LocalDeviceRuleElement(list->module(), &Module::isAdministratorHierarchy);
        node->setTitle(item->name());
        // Ownership leaves the task here and item becomes null, hence the title is set first.
        node->setElementData(item.release());
        nodes.append(node);
    }
    // Only null pointers remain at this point, so clearing deletes none of the data handed to the
    // nodes.
    m_items.clear();
    list->clearDelete();
    list->append(nodes);
    // The base after-run is called in paranoid mode only; otherwise the work ends with the new
    // nodes in place.
    if (isParanoid())
        ReadContentTask::afterRun();
}
