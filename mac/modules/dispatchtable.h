#pragma once

#include "operationtype.h"

#include <QString>

#include <cstddef>
#include <type_traits>

class AbstractTask;
class Element;
class ElementData;
class Module;

// The pieces the MAC modules build their dispatch tables from: a row names
// the context type, the element type and the code it matches and how its
// task is made.
namespace DispatchTable {

// What a row's task is made from.
struct TaskArguments
{
    Element *target;    // the element the task works on
    ElementData *data;  // the request's data (the task copies it), or null
    Module *macModule;  // the MAC lists' module, for tasks that need it
};

// Makes a row's task; a row without one only calls the base.
using TaskMaker = AbstractTask *(*)(const TaskArguments &);

// The maker of one task class. It uses the widest constructor the class
// has: (element, data, MAC module), (element, data) or (element).
template <class Task>
AbstractTask *makeTask(const TaskArguments &arguments)
{
    if constexpr (std::is_constructible_v<Task, Element *, const ElementData *, Module *>)
        return new Task(arguments.target, arguments.data, arguments.macModule);
    else if constexpr (std::is_constructible_v<Task, Element *, const ElementData *>)
        return new Task(arguments.target, arguments.data);
    else
        return new Task(arguments.target);
}

// The first row of rows matching the request, else null. Row needs the
// members contextType, type and code.
template <class Row, std::size_t N>
const Row *findRow(const Row (&rows)[N], int contextType, const QString &type, OperationType code)
{
    for (const Row &row : rows) {
        if (row.contextType == contextType && row.code == code && type == QLatin1String(row.type))
            return &row;
    }
    return nullptr;
}

} // namespace DispatchTable
