/*
 * Looks up the name of one category and shows it on its element. readCategory() asks the label
 * library, not the category database, and stores the text as the synonym in the task's data.
 * afterRun() then passes that data on to the element.
 */
#include "localmaccategoryreadtask.h"

#include "dbhandle.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "macelementdata.h"

#include <velcor/qim.h>

using namespace MacTaskSupport;

LocalMacCategoryReadTask::LocalMacCategoryReadTask(Element *element)
    : ReadPropertyHeavyTask(element, element ? dynamic_cast<MacElementData *>(element->elementData()) : nullptr)
{
    setDescription(QObject::tr("Read MAC category"));
}

void LocalMacCategoryReadTask::run()
{
    readCategory();
    ReadPropertyHeavyTask::run();
}

void LocalMacCategoryReadTask::readCategory()
{
    MacElementData *category = TaskConventions::targetData<MacElementData>(this);
    if (!category)
        return;
    // Digit 5 becomes mask 32, and the library is asked for the mask. The digit itself stays
    // unchanged in the data.
    const std::uint64_t mask = categoryMask(category->value());
    const MallocText text(qim_cat_get_text(mask, 0));
    if (!text) {
        // The message names the mask, 2 to the power of the digit.
        TaskConventions::fail(this, QObject::tr("Category \"%1\" not exists").arg(mask));
        return;
    }
    category->setSynonym(decodeText(text.get()));
    setStatus(TaskStatus::Done);
}

void LocalMacCategoryReadTask::afterRun()
{
    Element *target = element();
    const MacElementData *category = macData(this);
    // After a failure the element keeps what it had, and the base class step is left out as well.
    if (!target || !category || status() == TaskStatus::Failed)
        return;
    assignMacData(target, *category);
    ReadPropertyHeavyTask::afterRun();
}
