#pragma once

#include "taskdescription.h"

#include <QStringList>

class AbstractTask;
class Element;

// What the plug-ins' test trees share for their tasks (they derive from it,
// so that a test says AuditTestTree::perform(), MacTestTree::titles(), ...).
class TestTasks
{
public:
    // Hands the task to the task observer and waits until it and its
    // after-run ended; the task is gone then. An empty description when
    // it did not end within a minute.
    static TaskDescription perform(AbstractTask *task);
    // The titles of the list's children, in order.
    static QStringList titles(const Element *list);
};
