#pragma once

#include "mactasksupport.h"
#include "readpropertyheavytask.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <QObject>

// Reads one item's name of a MAC family from the label texts (code 32 on
// the item).
template<class Family> class MacItemReadTask : public ReadPropertyHeavyTask
{
public:
    explicit MacItemReadTask(Element *element)
        : ReadPropertyHeavyTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
    {
        setDescription(QObject::tr(Family::readText));
    }

    void run() override
    {
        read();
        ReadPropertyHeavyTask::run();
    }

    void afterRun() override
    {
        Element *target = element();
        const MacElementData *item = MacTaskSupport::macData(this);
        if (!target || !item || status() == TaskStatus::Failed)
            return;
        MacTaskSupport::assignMacData(target, *item);
        ReadPropertyHeavyTask::afterRun();
    }

private:
    void read()
    {
        MacElementData *item = TaskConventions::targetData<MacElementData>(this);
        if (!item)
            return;
        const MallocText text = Family::text(*item);
        if (!text) {
            TaskConventions::fail(this, QObject::tr(Family::notExistsText).arg(Family::notExistsArgument(*item)));
            return;
        }
        item->setSynonym(MacTaskSupport::decodeText(text.get()));
        setStatus(TaskStatus::Done);
    }
};
