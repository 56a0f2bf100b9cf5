/*
 * Looks up the name of one level in the label library and shows it on its element. readLevel()
 * puts the text into the task's data as the synonym, and afterRun() assigns that data to the
 * element unless the task failed.
 */
#include "localmaclevelreadtask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <velcor/qim.h>

using namespace MacTaskSupport;

LocalMacLevelReadTask::LocalMacLevelReadTask(Element *element)
    : ReadPropertyHeavyTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Read MAC level"));
}

void LocalMacLevelReadTask::run()
{
    readLevel();
    ReadPropertyHeavyTask::run();
}

void LocalMacLevelReadTask::readLevel()
{
    MacElementData *level = TaskConventions::targetData<MacElementData>(this);
    if (!level)
        return;
    // The lookup uses the value cut to the 8 bits a level is stored in, so 257 would ask for level
    // 1, while the error message gives the full value.
    const MallocText text(qim_lev_get_text(levelByte(level->value()), 0));
    if (!text) {
        TaskConventions::fail(this, QObject::tr("Level \"%1\" not exists").arg(level->value()));
        return;
    }
    level->setSynonym(decodeText(text.get()));
    setStatus(TaskStatus::Done);
}

void LocalMacLevelReadTask::afterRun()
{
    Element *target = element();
    const MacElementData *level = macData(this);
    if (!target || !level || status() == TaskStatus::Failed)
        return;
    assignMacData(target, *level);
    ReadPropertyHeavyTask::afterRun();
}
