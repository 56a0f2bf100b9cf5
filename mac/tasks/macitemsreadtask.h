#pragma once

#include "mactasksupport.h"
#include "readcontenttask.h"
#include "taskconventions.h"
#include "userlistreader.h"

#include "element.h"
#include "macelementdata.h"

#include <QObject>

#include <memory>
#include <vector>

// Reads the items of a MAC family (code 8 on the family's container), each
// with the users whose labels hold it.
template<class Family> class MacItemsReadTask : public ReadContentTask, public UserListReader
{
public:
    MacItemsReadTask(Element *element, const ElementData *data)
        : ReadContentTask(element, data)
    {
        setDescription(QObject::tr(Family::readListText));
    }

    void run() override
    {
        read();
        ReadContentTask::run();
    }

    // Replaces the container's items with the items read.
    void afterRun() override
    {
        Element *target = element();
        if (!target || status() == TaskStatus::Failed)
            return;
        MacTaskSupport::replaceItems<typename Family::Node>(target, m_items);
        if (isParanoid())
            ReadContentTask::afterRun();
    }

    // The items read, in database order; the after-run hands them to the
    // new item nodes.
    const std::vector<std::unique_ptr<MacElementData>> &items() const { return m_items; }

private:
    void read()
    {
        m_items.clear();
        if (!readUserList()) {
            TaskConventions::fail(this, QObject::tr("Unable to read user list"));
            return;
        }

        typename Family::Handle db(Family::open());
        if (!Family::start(this, db))
            return;

        typename Family::Iteration iteration(db.get());
        const typename Family::UsersIndex index = Family::usersIndex(*this);
        while (typename Family::Entry *next = Family::next(db.get())) {
            const typename Family::EntryGuard entry(next);
            if (!Family::isItem(*entry))
                continue;
            auto item = std::make_unique<MacElementData>();
            item->setSynonym(MacTaskSupport::decodeText(entry->name));
            item->setValue(Family::value(*entry));
            item->setName(QString::number(item->value()));
            item->setUsers(Family::users(*entry, item->value(), index, *this));
            m_items.push_back(std::move(item));
        }
        iteration.end();
        db.close();
        setStatus(TaskStatus::Done);
    }

    std::vector<std::unique_ptr<MacElementData>> m_items;
};
