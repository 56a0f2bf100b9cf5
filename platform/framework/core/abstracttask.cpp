/*
 * Holds what tasks share: a clone of the request's data, a guarded pointer to the target element
 * and the mark left by the base run().
 */
#include "abstracttask.h"

#include "element.h"
#include "module.h"

AbstractTask::AbstractTask(Element *element, const ElementData *data)
    : m_element(element)
    , m_data(data ? data->clone() : nullptr)
{
}

AbstractTask::~AbstractTask() = default;

void AbstractTask::run()
{
    m_ran = true;
}

void AbstractTask::afterRun() { }

Element *AbstractTask::element() const
{
    return m_element.data();
}

Module *AbstractTask::module() const
{
    return m_element ? m_element->module() : nullptr;
}

bool AbstractTask::isParanoid() const
{
    const Module *m = module();
    // Without a live element there is no module, and the answer is false.
    return m && m->getData(QStringLiteral("paranoid")).toBool();
}

void AbstractTask::finishAfterRun()
{
    afterRunFinished();
}
