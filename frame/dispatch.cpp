#include "dispatch.h"

#include "element.h"
#include "module.h"
#include "taskobserver.h"

namespace Dispatch {

namespace {

Element *targetOf(const Row &row, ContextOperation *context, const Module *module)
{
    switch (row.target) {
    case ContextElement:
        return context->elementContext();
    case NoElement:
        return nullptr;
    default:
        return module->elements().value(row.target);
    }
}

void handOver(TaskMaker maker, const Setup &setup, Element *target, const ElementData *data)
{
    if (maker)
        TaskObserver::instance(nullptr)->performTask(maker({target, data, setup.companion, setup.list}));
}

} // namespace

const Row *find(const Row *rows, std::size_t count, const ContextOperation *context, OperationType code)
{
    if (!context)
        return nullptr;
    const int contextType = context->contextType();
    const QString type = context->elementType();
    for (const Row *row = rows; row != rows + count; ++row) {
        if (row->contextType == contextType && row->code == code && type == QLatin1String(row->type))
            return row;
    }
    return nullptr;
}

void run(const Row *row, const Setup &setup, ContextOperation *context, OperationType code, ElementData *data, int flag)
{
    Module *const module = setup.module;
    const auto base
        = [&]() { module->Module::performOperation(context, code, setup.baseTakesData ? data : nullptr, flag); };
    Element *const target = row ? targetOf(*row, context, module) : nullptr;
    // A supplement is dropped without the base, also when there is none.
    if (row && row->step == Step::DropSupplement) {
        if (target && setup.dropSupplement)
            setup.dropSupplement(target);
        return;
    }
    if (!row || (!target && row->target != NoElement)) {
        base();
        return;
    }

    TaskMaker maker = row->makeTask;
    switch (row->step) {
    case Step::DropSupplement:
        return;
    case Step::AttachSupplement:
        if (setup.attachSupplement)
            setup.attachSupplement(target);
        base();
        return;
    case Step::UpdateOrRemove:
        if (setup.takesUpdate && !setup.takesUpdate(data)) {
            if (!row->makeRemoveTask) {
                // The data stays the caller's: the console keeps what it passes.
                module->performOperation(target, Operation::Remove, nullptr, 0);
                base();
                return;
            }
            maker = row->makeRemoveTask;
        }
        base();
        if (setup.asksForChange && !setup.asksForChange(data))
            return;
        break;
    case Step::Task:
        base();
        break;
    }
    if (row->prepare && setup.prepare)
        setup.prepare(flag);
    handOver(maker, setup, target, data);
}

} // namespace Dispatch
