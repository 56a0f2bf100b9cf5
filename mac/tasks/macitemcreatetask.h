#pragma once

#include "createtask.h"
#include "databaselock.h"
#include "mactasksupport.h"
#include "programrun.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"
#include "module.h"

#include <QObject>

#include <cstring>

// Creates an item of a MAC family (code 4 from the item page); the element
// is the family's container. Neither its name nor its key may be taken.
template<class Family> class MacItemCreateTask : public CreateTask
{
public:
    MacItemCreateTask(Element *element, const ElementData *data)
        : CreateTask(element, data)
    {
        setDescription(QObject::tr(Family::createText));
        if (MacElementData *item = MacTaskSupport::macData(this))
            Family::nameNew(item);
    }

    void run() override
    {
        if (create() && Family::setsUpLabels)
            ProgramRun::runFollowUp(this, QStringLiteral("/usr/sbin/qim-init-fs"), {});
        CreateTask::run();
    }

    // Appends the new item to the container (with "paranoid" false).
    void afterRun() override
    {
        CreateTask::afterRun();
        Element *target = element();
        const MacElementData *item = MacTaskSupport::macData(this);
        if (!target || !item || isParanoid() || status() == TaskStatus::Failed)
            return;
        auto *node = new typename Family::Node(target->module(), &Module::isAdministrator);
        node->setTitle(Family::newTitle(*item));
        node->setElementData(item->clone());
        target->append(node);
        node->emitSetCurrentNode();
    }

private:
    // True when the item was put. The follow-up program runs after the
    // lock is given back.
    bool create()
    {
        const MacElementData *item = TaskConventions::targetData<MacElementData>(this);
        if (!item)
            return false;

        // Check and put are one step against other tasks and processes.
        const DatabaseLock lock({Family::lockFile()});
        if (!DatabaseLock::lockOrFail(this, lock))
            return false;
        typename Family::Handle db(Family::open());
        if (!Family::start(this, db))
            return false;

        const typename Family::Key key = Family::key(item->value());
        QByteArray name;
        const bool nameFits = MacTaskSupport::encodeName(item->synonym(), &name);
        {
            // The first stored entry that conflicts decides; for one entry
            // the name is tested before the key.
            typename Family::Iteration iteration(db.get());
            while (typename Family::Entry *next = Family::next(db.get())) {
                const typename Family::EntryGuard entry(next);
                if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0) {
                    TaskConventions::fail(this, QObject::tr(Family::nameTakenText).arg(item->synonym()));
                    return false;
                }
                if (Family::entryKey(*entry) == key) {
                    TaskConventions::fail(this, QObject::tr(Family::keyTakenText).arg(item->value()));
                    return false;
                }
            }
        }
        return Family::put(this, db, nameFits, name, key);
    }
};
