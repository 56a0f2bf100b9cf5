#pragma once

#include "deletetask.h"
#include "devicetasksupport.h"
#include "taskconventions.h"

#include "element.h"

#include <QObject>

// Removes a device access item of a kind (code 128 on its node); the task's
// data is a copy of the node's.
template<class Kind> class DeviceItemDeleteTask : public DeleteTask
{
public:
    explicit DeviceItemDeleteTask(Element *element)
        : DeleteTask(element, element ? dynamic_cast<const typename Kind::Light *>(element->elementData()) : nullptr)
    {
        setDescription(QObject::tr(Kind::removeText));
    }

    void run() override
    {
        remove();
        DeleteTask::run();
    }

    // Asks for a commit, then lets the base take the node out.
    void afterRun() override
    {
        DeviceTaskSupport::requestCommit(*this, element());
        DeleteTask::afterRun();
    }

private:
    void remove()
    {
        const auto *data = TaskConventions::targetData<typename Kind::Light>(this);
        if (!data)
            return;
        bool removed = true;
        QString error;
        try {
            error = Kind::namedBy(data->name());
            removed = error.isEmpty();
            if (removed)
                Kind::File::instance().remove(DeviceTaskSupport::toStd(data->name()));
        } catch (const std::exception &e) {
            removed = false;
            error = DeviceTaskSupport::exceptionText(e);
        }
        TaskConventions::logAndDecide(this, Kind::logType, removed, error, data->name(), Kind::removedText());
    }
};
