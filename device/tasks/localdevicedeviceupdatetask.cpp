/*
 * Rewrites a stored device record from the page's data, renaming it when the name differs. The
 * constructor notes the node's current name, which run() uses as the key for lookup and update;
 * afterRun() then requests the commit and brings the node in line with the new data.
 */
#include "localdevicedeviceupdatetask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "deviceheavyelementdata.h"
#include "element.h"
#include "mlog.h"

#include <klov/devicesfile.h>

#include <mutex>

using namespace DeviceTaskSupport;

LocalDeviceDeviceUpdateTask::LocalDeviceDeviceUpdateTask(Element *element, const ElementData *data)
    : UpdateTask(element, data)
{
    setDescription(QObject::tr("Update device access control record"));
    // Remembered here because the task's data carries the new name, and afterRun() overwrites the
    // old one in the node.
    if (const auto *light = element ? dynamic_cast<const DeviceLightElementData *>(element->elementData()) : nullptr)
        m_oldName = light->name();
}

LocalDeviceDeviceUpdateTask::~LocalDeviceDeviceUpdateTask() = default;

void LocalDeviceDeviceUpdateTask::run()
{
    updateRecord();
    UpdateTask::run();
}

void LocalDeviceDeviceUpdateTask::updateRecord()
{
    const auto *data = TaskConventions::targetData<DeviceHeavyElementData>(this);
    if (!data)
        return;
    KLOV::Dev record;
    QStringList expressions;
    fillRecord(*data, &record, &expressions);
    // A new name is checked as on a create; a name already stored is kept.
    QString error = data->name() != m_oldName ? nameProblem(data->name()) : QString();
    bool saved = error.isEmpty();
    try {
        if (saved) {
            // What the page cannot show stays as it is stored.
            KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
            // Held from the load to the update, so that no other holder of this lock changes the
            // file's table between reading the old expressions and writing the record.
            std::lock_guard<KLOV::DevicesFile> hold(file);
            file.load();
            const auto stored = file.table().find(toStd(m_oldName));
            // A record that is not found has nothing to carry over; update() is still called and
            // reports the outcome.
            if (stored != file.table().end())
                keepUnparsedExpressions(*stored->second, &record, &expressions);
            // stored points into the table, so its expressions must be copied before this.
            file.clearTable();
            // The key is the old name and record carries the new one, which is how a rename
            // reaches the library.
            file.update(toStd(m_oldName), record);
        }
    } catch (const std::exception &e) {
        saved = false;
        error = recordSaveError(e);
    }
    MLog *log = MLog::instance();
    bool logged = true;
    // A rename is logged as two entries: from "usb" to "disk", first the removed text under "usb",
    // then the full text under "disk". Both carry the same success flag.
    if (data->name() != m_oldName)
        logged = log->writeUserLog(MLog::DeviceAccessRecords, saved, m_oldName, removedRecordText(), QString());
    // The call stands left of && so that the second entry is written even when the first could not
    // be; logged is true only if both were.
    logged = log->writeUserLog(MLog::DeviceAccessRecords, saved, data->name(), recordText(record, expressions),
                               QString())
        && logged;
    TaskConventions::decide(this, saved, error, logged);
}

void LocalDeviceDeviceUpdateTask::afterRun()
{
    Element *node = element();
    if (!node)
        return;
    requestCommit(*this, node);
    const auto *changed = dynamic_cast<const DeviceLightElementData *>(data());
    // After a failure, or in paranoid mode, this block leaves the node's data and title alone.
    if (!isParanoid() && status() != TaskStatus::Failed && changed) {
        // Existing light data is overwritten in place, so pointers to it stay valid; a new object
        // is made only when the node has none of that type.
        if (auto *light = dynamic_cast<DeviceLightElementData *>(node->elementData()))
            *light = *changed;
        else
            node->setElementData(new DeviceLightElementData(*changed));
        node->setTitle(changed->name());
        node->emitNodeDataChanged();
    }
    UpdateTask::afterRun();
}
