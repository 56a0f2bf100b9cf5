#pragma once

#include "contextoperation.h"
#include "operationtype.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <type_traits>

class AbstractTask;
class Element;
class ElementData;
class Module;

// The one dispatch engine of the deliverables' modules. A module is its
// table of rows: each names the context type, the element type and the code
// it matches, what the module does besides the base call (the step) and how
// the row's task is made. find() picks the row of a request and run() does
// the base call, the step and the hand-over of the task to the task
// observer, so that every module's performOperation() is one line.
namespace Dispatch {

// What a row does.
enum class Step {
    Task,             // the base, then the task
    UpdateOrRemove,   // the base, then the task for data the module takes; for
                      // other data the row's removal task after the base or,
                      // without one, the removal request (code 128 from the
                      // element, no data) before the base
    AttachSupplement, // the module's supplement node under the element, then the base
    DropSupplement    // the supplement node goes; no base call, also without a node
};

// The element a row's task works on: the request's own, none (a task that
// needs no element, such as a commit), or the module's element at an index
// (0 and up, in the order the module appended them).
enum Target : int { ContextElement = -1, NoElement = -2 };

// What a row's task is made from.
struct TaskArguments
{
    Element *target;         // the element the task works on, or null
    const ElementData *data; // the request's data (the task copies it), or null
    Module *companion;       // a module the task needs (the MAC lists' module), or null
    Element *list;           // a list the task keeps in step, or null
};

using TaskMaker = AbstractTask *(*)(const TaskArguments &);

struct Row
{
    int contextType; // ContextOperation::ElementContextType or ElementWidgetContextType
    const char *type;
    OperationType code;
    Step step;
    TaskMaker makeTask;
    TaskMaker makeRemoveTask = nullptr; // UpdateOrRemove: the task for data the module does not take
    int target = ContextElement;
    bool prepare = false; // the module's preparation (a refresh of what the task needs) runs first
};

constexpr int ElementContext = ContextOperation::ElementContextType;
constexpr int PageContext = ContextOperation::ElementWidgetContextType;

// The maker of one task class, with the widest constructor it has:
// (element, data, list), (element, data, module), (element, list),
// (element, data), (element) or ().
template<class Task> AbstractTask *makeTask(const TaskArguments &arguments)
{
    if constexpr (std::is_constructible_v<Task, Element *, const ElementData *, Element *>)
        return new Task(arguments.target, arguments.data, arguments.list);
    else if constexpr (std::is_constructible_v<Task, Element *, const ElementData *, Module *>)
        return new Task(arguments.target, arguments.data, arguments.companion);
    else if constexpr (std::is_constructible_v<Task, Element *, Element *>)
        return new Task(arguments.target, arguments.list);
    else if constexpr (std::is_constructible_v<Task, Element *, const ElementData *>)
        return new Task(arguments.target, arguments.data);
    else if constexpr (std::is_constructible_v<Task, Element *>)
        return new Task(arguments.target);
    else
        return new Task();
}

// What a module gives the engine besides its rows. Only what its rows use
// needs to be set.
struct Setup
{
    explicit Setup(Module *module)
        : module(module)
    {
    }

    Module *module;              // the module whose base is called
    Module *companion = nullptr; // TaskArguments::companion
    Element *list = nullptr;     // TaskArguments::list
    // UpdateOrRemove: whether the data asks for the update (else the removal).
    bool (*takesUpdate)(const ElementData *data) = nullptr;
    // UpdateOrRemove: whether the data asks for anything at all; data it
    // refuses ends the request after the base. Unset: all data does.
    bool (*asksForChange)(const ElementData *data) = nullptr;
    // Rows with `prepare`: runs after the base, before the task is made.
    std::function<void(int flag)> prepare;
    // AttachSupplement and DropSupplement.
    std::function<void(Element *element)> attachSupplement;
    std::function<void(Element *element)> dropSupplement;
    // The base gets the request's data too (else none).
    bool baseTakesData = false;
};

// The first row matching the request, else null.
const Row *find(const Row *rows, std::size_t count, const ContextOperation *context, OperationType code);

// Carries out the request for setup.module: without a row, the base call
// alone; with one, the row's step and task.
void run(const Row *row, const Setup &setup, ContextOperation *context, OperationType code, ElementData *data,
         int flag);

// find() and run() in one, for a module's performOperation().
template<std::size_t N>
void perform(const Row (&rows)[N], const Setup &setup, ContextOperation *context, OperationType code, ElementData *data,
             int flag)
{
    run(find(rows, N, context, code), setup, context, code, data, flag);
}

} // namespace Dispatch
