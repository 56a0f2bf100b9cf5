/*
 * Fetches one device record by name from the records file into data prepared by the constructor.
 * The constructor copies the node's light data, so the name to look up is known before run().
 * readRecord() loads the file's table, copies the matching record out, empties the table and sets
 * the status. afterRun() passes the result on to the node and the base unless the read failed.
 */
#include "localdevicereadtask.h"

#include "devicetasksupport.h"
#include "taskconventions.h"

#include "deviceheavyelementdata.h"
#include "element.h"

#include <klov/devicesfile.h>

using namespace DeviceTaskSupport;

LocalDeviceReadTask::LocalDeviceReadTask(Element *element)
    : ReadPropertyHeavyTask(element, nullptr)
{
    setDescription(QObject::tr("Read device access control record"));
    const auto *light = element ? dynamic_cast<const DeviceLightElementData *>(element->elementData()) : nullptr;
    if (light) {
        auto *data = new DeviceHeavyElementData;
        static_cast<DeviceLightElementData &>(*data) = *light;
        setData(data);
    }
}

LocalDeviceReadTask::~LocalDeviceReadTask() = default;

void LocalDeviceReadTask::run()
{
    readRecord();
    ReadPropertyHeavyTask::run();
}

void LocalDeviceReadTask::readRecord()
{
    auto *data = TaskConventions::targetData<DeviceHeavyElementData>(this);
    if (!data)
        return;
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    QString errors;
    try {
        // Loading, lookup and copying share one table, so the lock spans them all; the guard
        // releases it on early return and on exceptions too.
        std::lock_guard<KLOV::DevicesFile> hold(file);
        file.load();
        const auto found = file.table().find(toStd(data->name()));
        if (found == file.table().end()) {
            file.clearTable();
            TaskConventions::fail(
                this, QObject::tr("Device access control record \"%1\" not exists").arg(data->name()));
            return;
        }
        const KLOV::Dev &record = *found->second;
        data->setEnabled(record.isEnabled());
        data->setDescription(fromStd(record.description()));
        data->setUser(fromStd(record.user()));
        data->setGroup(fromStd(record.group()));
        data->setMode(record.mode());
        data->setLevel(record.lev());
        data->setCategories(record.cat());
        data->setSuccessAudit(record.succAudit());
        data->setFailAudit(record.failAudit());
        // Expressions and rules are appended below, so the old ones must go first or a repeated
        // read would double them.
        data->clearExpressions();
        readExpressions(record, data, &errors);
        data->rules().clear();
        for (const std::string &rule : record.rules())
            data->rules().append(fromStd(rule));
        // Only now may the table be emptied: record refers into it until the last rule is copied.
        file.clearTable();
    } catch (const std::exception &error) {
        TaskConventions::fail(this, exceptionText(error));
        return;
    }
    // One unparsable expression makes errors non-empty and gives DoneWithWarning, which afterRun()
    // still treats as a usable read.
    setStatus(errors.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
    setMessage(errors);
}

void LocalDeviceReadTask::afterRun()
{
    Element *node = element();
    if (!node || status() == TaskStatus::Failed)
        return;
    const auto *read = dynamic_cast<const DeviceLightElementData *>(data());
    if (auto *light = dynamic_cast<DeviceLightElementData *>(node->elementData()); light && read)
        *light = *read;
    node->emitNodeDataChanged();
    ReadPropertyHeavyTask::afterRun();
}
