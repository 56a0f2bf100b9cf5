#include "localmacilevelsreadtask.h"

#include "dbhandle.h"
#include "localmacilevelelement.h"
#include "macileveltext.h"
#include "mactasksupport.h"
#include "taskconventions.h"

#include "element.h"
#include "module.h"

#include <velcor/qim.h>

using namespace MacTaskSupport;

namespace {
// Used when the library reports no highest level of its own.
constexpr int defaultMaxILevel = 63;
} // namespace

LocalMacILevelsReadTask::LocalMacILevelsReadTask(Element *element, const ElementData *data)
    : ReadContentTask(element, data)
{
    setDescription(QObject::tr("Read MIC levels"));
}

void LocalMacILevelsReadTask::run()
{
    readLevels();
    ReadContentTask::run();
}

void LocalMacILevelsReadTask::readLevels()
{
    m_items.clear();
    int max = qim_get_max_ilev();
    // 0 means the library sets no highest level; below 0 it could not tell,
    // and a negative level would list a level that cannot exist.
    if (max <= 0)
        max = defaultMaxILevel;
    for (const int level : {0, max}) {
        const MallocText text(qim_ilev_get_text(level, 0));
        auto item = std::make_unique<MacElementData>();
        item->setSynonym(MacILevelText::shown(decodeText(text.get())));
        item->setValue(level);
        item->setName(QString::number(level));
        m_items.push_back(std::move(item));
    }
    setStatus(TaskStatus::Done);
}

void LocalMacILevelsReadTask::afterRun()
{
    Element *target = element();
    if (!target || status() == TaskStatus::Failed)
        return;
    replaceItems<LocalMacILevelElement>(target, m_items);
    if (isParanoid())
        ReadContentTask::afterRun();
}
