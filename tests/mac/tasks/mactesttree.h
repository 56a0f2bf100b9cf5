#pragma once

#include "containerelement.h"
#include "macelementdata.h"
#include "module.h"
#include "taskdescription.h"

#include <QStringList>

class AbstractTask;

// A bare MAC module with the three list containers the tasks work on, for
// running tasks with their after-runs. The module is the framework's own:
// requests the base after-runs send to it start nothing.
class MacTestTree
{
public:
    explicit MacTestTree(bool paranoid = false);

    Module module;
    ContainerElement *categories;
    ContainerElement *levels;
    ContainerElement *iLevels;

    // Hands the task to the task observer and waits until it and its
    // after-run ended; the task is gone then.
    static TaskDescription perform(AbstractTask *task);

    // A MAC item's data.
    static MacElementData item(int value, const QString &synonym, const QStringList &users = {});
    // The titles of the container's children, in order.
    static QStringList titles(const Element *container);
};
