/*
 * Looks up the text of one integrity level and shows it on its element. readLevel() asks the label
 * library and keeps the text as the synonym in the task's data, which afterRun() assigns to the
 * element if the status is not Failed.
 */
#include "localmacilevelreadtask.h"

#include "dbhandle.h"
#include "macileveltext.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <velcor/qim.h>

using namespace MacTaskSupport;

LocalMacILevelReadTask::LocalMacILevelReadTask(Element *element)
    : ReadPropertyHeavyTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Read MIC levels"));
}

void LocalMacILevelReadTask::run()
{
    readLevel();
    ReadPropertyHeavyTask::run();
}

void LocalMacILevelReadTask::readLevel()
{
    MacElementData *level = TaskConventions::targetData<MacElementData>(this);
    if (!level)
        return;
    // The level number is passed as it is, without the mask that categories need.
    const MallocText text(qim_ilev_get_text(level->value(), 0));
    if (!text) {
        TaskConventions::fail(this, QObject::tr("Integrity level \"%1\" not exists").arg(level->value()));
        return;
    }
    // The list of integrity levels sends its texts through the same shown(), so a level reads
    // alike in the list and on its own.
    level->setSynonym(MacILevelText::shown(decodeText(text.get())));
    setStatus(TaskStatus::Done);
}

void LocalMacILevelReadTask::afterRun()
{
    Element *target = element();
    const MacElementData *level = macData(this);
    if (!target || !level || status() == TaskStatus::Failed)
        return;
    assignMacData(target, *level);
    ReadPropertyHeavyTask::afterRun();
}
