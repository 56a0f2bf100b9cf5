/*
 * Stores a new device record and then shows it in the records list. run() builds the library
 * record from the task's data, adds it and logs the attempt; afterRun() uses the resulting status
 * to decide whether the list gets a node for it.
 */
#include "localdevicedevicecreatetask.h"

#include "devicetasksupport.h"
#include "localdevicedeviceelement.h"
#include "taskconventions.h"

#include "deviceheavyelementdata.h"
#include "module.h"

#include <klov/devicesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceDeviceCreateTask::LocalDeviceDeviceCreateTask(Element *element, const ElementData *data)
    : CreateTask(element, data)
{
    setDescription(QObject::tr("Create device access control record"));
}

LocalDeviceDeviceCreateTask::~LocalDeviceDeviceCreateTask() = default;

void LocalDeviceDeviceCreateTask::run()
{
    createRecord();
    CreateTask::run();
}

void LocalDeviceDeviceCreateTask::createRecord()
{
    const auto *data = TaskConventions::targetData<DeviceHeavyElementData>(this);
    if (!data)
        return;
    KLOV::Dev record;
    QStringList expressions;
    fillRecord(*data, &record, &expressions);
    // A refused name skips add() but not the log: for "a/b" the error is set, saved is false, and
    // the attempt is still logged as failed under that name.
    QString error = nameProblem(data->name());
    bool saved = error.isEmpty();
    try {
        if (saved)
            KLOV::DevicesFile::instance().add(record);
    } catch (const std::exception &e) {
        saved = false;
        error = recordSaveError(e);
    }
    TaskConventions::logAndDecide(this, MLog::DeviceAccessRecords, saved, error, data->name(),
                                  recordText(record, expressions));
}

void LocalDeviceDeviceCreateTask::afterRun()
{
    Element *list = element();
    if (!list)
        return;
    // Comes before the paranoid check below, so a commit can be requested even when no node is
    // added here.
    requestCommit(*this, list);
    CreateTask::afterRun();
    const auto *created = dynamic_cast<const DeviceLightElementData *>(data());
    if (isParanoid() || status() == TaskStatus::Failed || !created)
        return;
    auto *node = new LocalDeviceDeviceElement(list->module(), &Module::isAdministratorHierarchy);
    node->setTitle(created->name());
    // The node gets its own copy, made through the light type, so the full data's expressions and
    // other extra fields stay with the task.
    node->setElementData(new DeviceLightElementData(*created));
    list->append(node);
    node->emitSetCurrentNode();
}
