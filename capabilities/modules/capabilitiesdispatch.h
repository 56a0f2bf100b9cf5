#pragma once

#include "contextoperation.h"
#include "operationtype.h"

#include <QString>

#include <cstddef>
#include <type_traits>

class AbstractTask;
class Element;
class ElementData;
class Module;

// The pieces the capabilities modules build their dispatch tables from: a
// row names the element type and code it matches (element contexts only),
// what the module does and how the row's task is made.
namespace CapabilitiesDispatch {

enum class Step {
    Task,           // the base, then the task
    UpdateOrRemove, // valid capabilities: the base, then the update task;
                    // otherwise the removal request
    AttachNode,     // a "Capabilities" node under the user node, then the base
    DropNode        // the "Capabilities" node goes; no base call, no task
};

struct TaskArguments
{
    Element *target;         // the element the task works on
    const ElementData *data; // the request's data (the task copies it), or null
    Element *usersList;      // "Users with personal capabilities", for the tasks that keep it in step
};

using TaskMaker = AbstractTask *(*)(const TaskArguments &);

struct Row
{
    const char *type;
    OperationType code;
    Step step;
    TaskMaker makeTask;
};

// The maker of one task class, with the widest constructor it has:
// (element, data, users list), (element, users list), (element, data) or
// (element).
template <class Task>
AbstractTask *makeTask(const TaskArguments &arguments)
{
    if constexpr (std::is_constructible_v<Task, Element *, const ElementData *, Element *>)
        return new Task(arguments.target, arguments.data, arguments.usersList);
    else if constexpr (std::is_constructible_v<Task, Element *, Element *>)
        return new Task(arguments.target, arguments.usersList);
    else if constexpr (std::is_constructible_v<Task, Element *, const ElementData *>)
        return new Task(arguments.target, arguments.data);
    else
        return new Task(arguments.target);
}

// The row for a request on an element (context type 0), else null: requests
// from pages and those no row names go to the base.
template <std::size_t N>
const Row *findRow(const Row (&rows)[N], ContextOperation *context, OperationType code)
{
    if (!context || context->contextType() != ContextOperation::ElementContextType)
        return nullptr;
    const QString type = context->elementType();
    for (const Row &row : rows) {
        if (row.code == code && type == QLatin1String(row.type))
            return &row;
    }
    return nullptr;
}

// Whether data asks for the user's capabilities to be written: valid
// CapabilitiesElementData. Anything else on code 64 asks for the removal.
bool isValidCapabilities(const ElementData *data);

// Runs a row of step Task or UpdateOrRemove on element for module: the base
// with the same context and code and no data, then the row's task handed to
// the task observer. A removal request sends the module code 128 from
// element itself (no data, flag 0), then the base code 64 with the incoming
// context and flag.
void perform(Module *module, const Row &row, ContextOperation *context, Element *element, OperationType code,
             const ElementData *data, int flag, Element *usersList);

} // namespace CapabilitiesDispatch
