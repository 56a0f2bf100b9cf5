#pragma once

#include "devicetasksupport.h"
#include "taskconventions.h"
#include "updatetask.h"

#include "element.h"
#include "mlog.h"

#include <QObject>

#include <mutex>

// Changes a device access item of a kind (code 64 on its node), renaming it
// when the data's name differs from the node's.
template<class Kind> class DeviceItemUpdateTask : public UpdateTask
{
public:
    DeviceItemUpdateTask(Element *element, const ElementData *data)
        : UpdateTask(element, data)
    {
        setDescription(QObject::tr(Kind::updateText));
        if (const auto *light = element ? dynamic_cast<const typename Kind::Light *>(element->elementData()) : nullptr)
            m_oldName = light->name();
    }

    // The node's name when the task was made (empty when it had no data).
    QString oldName() const { return m_oldName; }

    void run() override
    {
        update();
        UpdateTask::run();
    }

    // Asks for a commit, then shows the new name and data in the node.
    void afterRun() override
    {
        Element *node = element();
        if (!node)
            return;
        DeviceTaskSupport::requestCommit(*this, node);
        const auto *changed = dynamic_cast<const typename Kind::Light *>(data());
        if (!isParanoid() && status() != TaskStatus::Failed && changed) {
            if (auto *light = dynamic_cast<typename Kind::Light *>(node->elementData()))
                *light = *changed;
            else
                node->setElementData(new typename Kind::Light(*changed));
            node->setTitle(changed->name());
            node->emitNodeDataChanged();
        }
        UpdateTask::afterRun();
    }

private:
    void update()
    {
        using DeviceTaskSupport::toStd;
        const auto *data = TaskConventions::targetData<typename Kind::Heavy>(this);
        if (!data)
            return;
        typename Kind::Item item;
        QStringList expressions;
        Kind::fill(*data, &item, &expressions);
        // A new name is checked as on a create; a name already stored is kept.
        const bool renamed = data->name() != m_oldName;
        QString error = renamed ? DeviceTaskSupport::nameProblem(data->name()) : QString();
        bool saved = error.isEmpty();
        try {
            // A rename takes the old name away from what names the item.
            if (saved && renamed)
                error = Kind::namedBy(m_oldName);
            saved = error.isEmpty();
            if (saved) {
                // What the page cannot show stays as it is stored.
                typename Kind::File &file = Kind::File::instance();
                std::lock_guard<typename Kind::File> hold(file);
                file.load();
                const auto stored = file.table().find(toStd(m_oldName));
                if (stored != file.table().end())
                    DeviceTaskSupport::keepUnparsedExpressions(*stored->second, &item, &expressions);
                file.clearTable();
                file.update(toStd(m_oldName), item);
            }
        } catch (const std::exception &e) {
            saved = false;
            error = Kind::saveError(e);
        }
        MLog *log = MLog::instance();
        bool logged = true;
        if (renamed)
            logged = log->writeUserLog(Kind::logType, saved, m_oldName, Kind::removedText(), QString());
        logged
            = log->writeUserLog(Kind::logType, saved, data->name(), Kind::text(item, expressions), QString()) && logged;
        TaskConventions::decide(this, saved, error, logged);
    }

    QString m_oldName;
};
