/*
 * Deletes one stored category or level, with Family supplying the database calls, the texts and
 * the choice of a follow-up program at compile time. The base run is called whether or not the
 * removal succeeded.
 */
#pragma once

#include "deletetask.h"
#include "mactasksupport.h"
#include "programrun.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <QObject>

#include <cerrno>

// Removes an item of a MAC family by its name (code 128 on the item).
template<class Family> class MacItemDeleteTask : public DeleteTask
{
public:
    explicit MacItemDeleteTask(Element *element)
        : DeleteTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
    {
        setDescription(QObject::tr(Family::removeText));
    }

    void run() override
    {
        // remove() has to stand first: with setsUpLabels false, as for categories, the reverse
        // order would skip the removal itself.
        if (remove() && Family::setsUpLabels)
            ProgramRun::runFollowUp(this, QStringLiteral("/usr/sbin/qim-init-fs"), {});
        DeleteTask::run();
    }

private:
    bool remove()
    {
        const MacElementData *item = TaskConventions::targetData<MacElementData>(this);
        if (!item)
            return false;
        typename Family::Handle db(Family::open());
        if (!db) {
            const int error = errno;
            TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr(Family::openFailedText), error));
            return false;
        }
        QByteArray name;
        int result = -1;
        int error = EINVAL;
        // Entries are removed by the item's synonym; name() may hold only a number. If encoding
        // fails, no call is made and EINVAL is reported.
        if (MacTaskSupport::encodeName(item->synonym(), &name)) {
            result = Family::remove(db.get(), name.constData());
            error = errno;
        }
        db.close();
        if (result != 0) {
            TaskConventions::fail(this, TaskConventions::callFailed(QObject::tr(Family::removeFailedText), error));
            return false;
        }
        setStatus(TaskStatus::Done);
        return true;
    }
};
