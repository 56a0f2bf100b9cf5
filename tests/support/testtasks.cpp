/*
 * Runs a task to its end for a test and reads the titles of an element's children, skipping child
 * nodes that are no Element.
 */
#include "testtasks.h"

#include "abstracttask.h"
#include "element.h"
#include "taskobserver.h"

#include <QSignalSpy>

TaskDescription TestTasks::perform(AbstractTask *task)
{
    TaskObserver *observer = TaskObserver::instance();
    // The spy must exist before the task starts, or an early signal would be lost.
    QSignalSpy finished(observer, &TaskObserver::taskFinished);
    observer->performTask(task);
    if (!observer->waitForIdle(60000) || finished.isEmpty())
        return TaskDescription();
    return finished.last().at(0).value<TaskDescription>();
}

QStringList TestTasks::titles(const Element *list)
{
    QStringList result;
    for (const TreeNode *child : list->childNodes()) {
        if (const auto *element = qobject_cast<const Element *>(child))
            result.append(element->title());
    }
    return result;
}
