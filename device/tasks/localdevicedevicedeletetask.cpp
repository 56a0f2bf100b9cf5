/*
 * Removes a record by its name in run() and logs the outcome, then requests the commit in
 * afterRun() before the base class finishes with the node.
 */
#include "localdevicedevicedeletetask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "devicelightelementdata.h"
#include "element.h"

#include <klov/devicesfile.h>

using namespace DeviceTaskSupport;

namespace {

// Used while the base class is being constructed, so it takes the element as an argument and
// checks it for null itself. Data of another class also gives null, and removeRecord() then does
// nothing.
const ElementData *lightData(const Element *element)
{
    return element ? dynamic_cast<const DeviceLightElementData *>(element->elementData()) : nullptr;
}

} // namespace

LocalDeviceDeviceDeleteTask::LocalDeviceDeviceDeleteTask(Element *element)
    : DeleteTask(element, lightData(element))
{
    setDescription(QObject::tr("Remove device access control record"));
}

LocalDeviceDeviceDeleteTask::~LocalDeviceDeviceDeleteTask() = default;

void LocalDeviceDeviceDeleteTask::run()
{
    removeRecord();
    DeleteTask::run();
}

void LocalDeviceDeviceDeleteTask::removeRecord()
{
    const auto *data = TaskConventions::targetData<DeviceLightElementData>(this);
    if (!data)
        return;
    bool removed = true;
    QString error;
    try {
        KLOV::DevicesFile::instance().remove(toStd(data->name()));
    } catch (const std::exception &e) {
        removed = false;
        error = exceptionText(e);
    }
    TaskConventions::logAndDecide(this, MLog::DeviceAccessRecords, removed, error, data->name(),
                                  removedRecordText());
}

void LocalDeviceDeviceDeleteTask::afterRun()
{
    requestCommit(*this, element());
    // The commit request goes through the record's own node, so it has to come before the base
    // class takes that node out.
    DeleteTask::afterRun();
}
