#pragma once

#include "databaselock.h"
#include "mactasksupport.h"
#include "taskconventions.h"
#include "updatetask.h"

#include "element.h"
#include "macelementdata.h"

#include <QObject>

#include <cstring>

// Renames an item of a MAC family (code 64 on the item); its name may not be
// another item's.
template<class Family> class MacItemUpdateTask : public UpdateTask
{
public:
    MacItemUpdateTask(Element *element, const ElementData *data)
        : UpdateTask(element, data)
    {
        setDescription(QObject::tr(Family::updateText));
    }

    void run() override
    {
        update();
        UpdateTask::run();
    }

    void afterRun() override
    {
        Element *target = element();
        const MacElementData *item = MacTaskSupport::macData(this);
        if (target && item && !isParanoid() && status() != TaskStatus::Failed)
            MacTaskSupport::assignMacData(target, *item);
        UpdateTask::afterRun();
    }

private:
    void update()
    {
        const MacElementData *item = TaskConventions::targetData<MacElementData>(this);
        if (!item)
            return;

        // Check and put are one step against other tasks and processes.
        const DatabaseLock lock({Family::lockFile()});
        if (!DatabaseLock::lockOrFail(this, lock))
            return;
        typename Family::Handle db(Family::open());
        if (!Family::start(this, db))
            return;

        const typename Family::Key key = Family::key(item->value());
        QByteArray name;
        const bool nameFits = MacTaskSupport::encodeName(item->synonym(), &name);
        {
            typename Family::Iteration iteration(db.get());
            while (typename Family::Entry *next = Family::next(db.get())) {
                const typename Family::EntryGuard entry(next);
                if (nameFits && entry->name && std::strcmp(entry->name, name.constData()) == 0
                    && Family::entryKey(*entry) != key) {
                    TaskConventions::fail(this, QObject::tr(Family::nameTakenText).arg(item->synonym()));
                    return;
                }
            }
        }
        Family::put(this, db, nameFits, name, key);
    }
};
