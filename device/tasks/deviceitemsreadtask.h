#pragma once

#include "devicetasksupport.h"
#include "readcontenttask.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <QList>
#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

// Reads the list of device access items of a kind (code 8 on its list
// node): one light data per stored item, in name order, and after the run
// one node per item in place of the list's items. Blocks of the file that
// the library had to skip are named in the message (status 3).
template<class Kind> class DeviceItemsReadTask : public ReadContentTask
{
public:
    using Items = std::vector<std::unique_ptr<typename Kind::Light>>;

    DeviceItemsReadTask(Element *element, const ElementData *data)
        : ReadContentTask(element, data)
    {
        setDescription(QObject::tr(Kind::listReadText));
    }

    void run() override
    {
        read();
        ReadContentTask::run();
    }

    void afterRun() override
    {
        Element *list = element();
        if (!list || status() == TaskStatus::Failed)
            return;
        QList<TreeNode *> nodes;
        for (std::unique_ptr<typename Kind::Light> &item : m_items) {
            auto *node = new typename Kind::Node(list->module(), &Module::isAdministratorHierarchy);
            node->setTitle(item->name());
            node->setElementData(item.release());
            nodes.append(node);
        }
        m_items.clear();
        list->clearDelete();
        list->append(nodes);
        if (isParanoid())
            ReadContentTask::afterRun();
    }

    const Items &items() const { return m_items; }

private:
    void read()
    {
        m_items.clear();
        typename Kind::File &file = Kind::File::instance();
        QString warning;
        try {
            // Load, walk and empty as one step: another task's load or
            // emptying must not change the table beneath this walk.
            std::lock_guard<typename Kind::File> hold(file);
            file.load();
            for (const auto &entry : file.table()) {
                auto item = std::make_unique<typename Kind::Light>();
                Kind::loadLight(*entry.second, item.get());
                m_items.push_back(std::move(item));
            }
            warning = DeviceTaskSupport::damagedBlocksText(file.damagedBlocks(), Kind::File::fileName());
            file.clearTable();
        } catch (const std::exception &error) {
            m_items.clear();
            TaskConventions::fail(this, DeviceTaskSupport::exceptionText(error));
            return;
        }
        // A block the list cannot show is told, never dropped in silence.
        setStatus(warning.isEmpty() ? TaskStatus::Done : TaskStatus::DoneWithWarning);
        setMessage(warning);
    }

    Items m_items;
};
