#pragma once

#include "devicetasksupport.h"
#include "readpropertyheavytask.h"
#include "taskconventions.h"

#include "element.h"

#include <QObject>

#include <mutex>

// Reads one device access item of a kind in full (code 32 on its node). The
// task's data is the kind's heavy data whose light part is the node's; the
// read fills the rest. Stored expressions that no longer parse are left out
// and reported (status 3).
template<class Kind> class DeviceItemReadTask : public ReadPropertyHeavyTask
{
public:
    explicit DeviceItemReadTask(Element *element)
        : ReadPropertyHeavyTask(element, nullptr)
    {
        setDescription(QObject::tr(Kind::readText));
        const auto *light = element ? dynamic_cast<const typename Kind::Light *>(element->elementData()) : nullptr;
        if (light) {
            auto *data = new typename Kind::Heavy;
            static_cast<typename Kind::Light &>(*data) = *light;
            setData(data);
        }
    }

    void run() override
    {
        read();
        ReadPropertyHeavyTask::run();
    }

    // Copies the light part into the node, then hands the data to the page.
    void afterRun() override
    {
        Element *node = element();
        if (!node || status() == TaskStatus::Failed)
            return;
        const auto *read = dynamic_cast<const typename Kind::Light *>(data());
        if (auto *light = dynamic_cast<typename Kind::Light *>(node->elementData()); light && read)
            *light = *read;
        node->emitNodeDataChanged();
        ReadPropertyHeavyTask::afterRun();
    }

private:
    void read()
    {
        auto *data = TaskConventions::targetData<typename Kind::Heavy>(this);
        if (!data)
            return;
        typename Kind::File &file = Kind::File::instance();
        QString errors;
        try {
            std::lock_guard<typename Kind::File> hold(file);
            file.load();
            const auto found = file.table().find(DeviceTaskSupport::toStd(data->name()));
            if (found == file.table().end()) {
                file.clearTable();
                TaskConventions::fail(this, QObject::tr(Kind::notExistsText).arg(data->name()));
                return;
            }
            Kind::load(*found->second, data, &errors);
            file.clearTable();
        } catch (const std::exception &error) {
            TaskConventions::fail(this, DeviceTaskSupport::exceptionText(error));
            return;
        }
        setStatus(errors.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
        setMessage(errors);
    }
};
