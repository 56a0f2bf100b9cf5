/*
 * Reads the stored device records and rebuilds the list's nodes from them. run() copies each
 * record's short form into m_items while it holds the file's lock; afterRun() turns those items
 * into nodes and replaces the old ones. Damaged blocks give a warning, not a failure, so the
 * readable records are still shown.
 */
#include "localdevicedevicesreadtask.h"

#include "devicetasksupport.h"
#include "localdevicedeviceelement.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <klov/devicesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceDevicesReadTask::LocalDeviceDevicesReadTask(Element *element, const ElementData *data)
    : ReadContentTask(element, data)
{
    setDescription(QObject::tr("Read device access control records"));
}

LocalDeviceDevicesReadTask::~LocalDeviceDevicesReadTask() = default;

void LocalDeviceDevicesReadTask::run()
{
    readRecords();
    ReadContentTask::run();
}

void LocalDeviceDevicesReadTask::readRecords()
{
    // A repeated run starts from nothing, so items of an earlier read are not listed twice.
    m_items.clear();
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    QString warning;
    try {
        // Load, walk and empty as one step: another task's load or emptying
        // must not change the table beneath this walk.
        std::lock_guard<KLOV::DevicesFile> hold(file);
        file.load();
        for (const auto &entry : file.table()) {
            const KLOV::Dev &record = *entry.second;
            auto item = std::make_unique<DeviceLightElementData>();
            item->setName(fromStd(record.name()));
            item->setEnabled(record.isEnabled());
            item->setUser(fromStd(record.user()));
            item->setGroup(fromStd(record.group()));
            item->setMode(record.mode());
            m_items.push_back(std::move(item));
        }
        warning = damagedBlocksText(file.damagedBlocks(), KLOV::DevicesFile::fileName());
        // The items hold copies by now, so the table can go; the lock is still held until the end
        // of the block.
        file.clearTable();
    } catch (const std::exception &error) {
        // An exception in the middle of the walk leaves some items behind; a failed read must not
        // pass on a partial list.
        m_items.clear();
        TaskConventions::fail(this, exceptionText(error));
        return;
    }
    // A block the list cannot show is told, never dropped in silence.
    setStatus(warning.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
    setMessage(warning);
}

void LocalDeviceDevicesReadTask::afterRun()
{
    Element *list = element();
    // After a failed read the list keeps the nodes it had.
    if (!list || status() == TaskStatus::Failed)
        return;
    QList<TreeNode *> nodes;
    for (std::unique_ptr<DeviceLightElementData> &item : m_items) {
        auto *node = new LocalDeviceDeviceElement(list->module(), &Module::isAdministratorHierarchy);
        // The title is taken before release(), which leaves item null.
        node->setTitle(item->name());
        node->setElementData(item.release());
        nodes.append(node);
    }
    m_items.clear();
    // Old nodes go just before the new ones are appended, so a reread replaces the list's content
    // instead of adding to it.
    list->clearDelete();
    list->append(nodes);
    if (isParanoid())
        ReadContentTask::afterRun();
}
