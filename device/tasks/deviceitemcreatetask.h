#pragma once

#include "createtask.h"
#include "devicetasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <QObject>

// Creates a device access item of a kind (code 4 from the item page); the
// element is the kind's list. The library checks the name against the
// stored items.
template<class Kind> class DeviceItemCreateTask : public CreateTask
{
public:
    DeviceItemCreateTask(Element *element, const ElementData *data)
        : CreateTask(element, data)
    {
        setDescription(QObject::tr(Kind::createText));
    }

    void run() override
    {
        create();
        CreateTask::run();
    }

    // Asks for a commit, then appends the new item to the list.
    void afterRun() override
    {
        Element *list = element();
        if (!list)
            return;
        DeviceTaskSupport::requestCommit(*this, list);
        CreateTask::afterRun();
        const auto *created = dynamic_cast<const typename Kind::Light *>(data());
        if (isParanoid() || status() == TaskStatus::Failed || !created)
            return;
        auto *node = new typename Kind::Node(list->module(), &Module::isAdministratorHierarchy);
        node->setTitle(created->name());
        node->setElementData(new typename Kind::Light(*created));
        list->append(node);
        node->emitSetCurrentNode();
    }

private:
    void create()
    {
        const auto *data = TaskConventions::targetData<typename Kind::Heavy>(this);
        if (!data)
            return;
        typename Kind::Item item;
        QStringList expressions;
        Kind::fill(*data, &item, &expressions);
        QString error = DeviceTaskSupport::nameProblem(data->name());
        bool saved = error.isEmpty();
        try {
            if (saved)
                Kind::File::instance().add(item);
        } catch (const std::exception &e) {
            saved = false;
            error = Kind::saveError(e);
        }
        TaskConventions::logAndDecide(this, Kind::logType, saved, error, data->name(), Kind::text(item, expressions));
    }
};
