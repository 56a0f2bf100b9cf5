#pragma once

#include "operationtype.h"

#include <QString>

#include <cstddef>
#include <type_traits>

class AbstractTask;
class Element;
class ElementData;
class Module;

// What the audit modules build their dispatch tables from: a row names the
// element type and the code it matches (element contexts only: requests
// from a page go to the base), the step besides the task, and how the task
// is made.
namespace AuditDispatch {

// What a row does.
enum class Step {
    Task,           // the base, then the task
    ReadObject,     // the base, the default settings refreshed, then the task
    UpdateOrDrop,   // the base, then the update task for valid data, else the drop task
    AttachNode,     // an "Audit" node under the console's node, then the base
    DropNode        // the "Audit" node goes; no base call
};

// What a row's task is made from.
struct TaskArguments
{
    Element *target;    // the element the task works on
    const ElementData *data; // the request's data (the task copies it), or null
    Element *list;      // the users or groups list, for the tasks that keep it in step
};

using TaskMaker = AbstractTask *(*)(const TaskArguments &);

// The maker of one task class: it uses the constructor the class has,
// (element, data, list), (element, list), (element, data) or (element).
template <class Task>
AbstractTask *makeTask(const TaskArguments &arguments)
{
    if constexpr (std::is_constructible_v<Task, Element *, const ElementData *, Element *>)
        return new Task(arguments.target, arguments.data, arguments.list);
    else if constexpr (std::is_constructible_v<Task, Element *, Element *>)
        return new Task(arguments.target, arguments.list);
    else if constexpr (std::is_constructible_v<Task, Element *, const ElementData *>)
        return new Task(arguments.target, arguments.data);
    else
        return new Task(arguments.target);
}

struct Row
{
    const char *type;
    OperationType code;
    Step step;
    TaskMaker makeTask;      // the task; for UpdateOrDrop the update task
    TaskMaker makeDropTask;  // UpdateOrDrop: the task for data that is not valid
};

// The row of rows for (type, code), else null.
template <std::size_t N>
const Row *findRow(const Row (&rows)[N], const QString &type, OperationType code)
{
    for (const Row &row : rows) {
        if (row.code == code && type == QLatin1String(row.type))
            return &row;
    }
    return nullptr;
}

// The default refresh before a user's or group's settings are read: for a
// request of the console itself (flag 0), the default element reads its
// settings (code 32, flag 1) when it holds none yet, or always when its
// module is "paranoid".
void refreshDefault(Element *defaultElement, int flag);

// Whether data asks to keep personal settings: an AuditElementData marked
// valid. No data, other data or data marked not valid ask to drop them.
bool isValidAuditData(const ElementData *data);

} // namespace AuditDispatch
