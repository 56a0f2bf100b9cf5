/*
 * Ties a request to its module and asks the access predicate whether changes are allowed. Without
 * a module, requests are dropped silently and nothing is editable.
 */
#include "contextoperation.h"

#include "module.h"

ContextOperation::ContextOperation(Module *module, AccessPredicate access)
    : m_module(module)
    , m_access(access)
{
}

ContextOperation::~ContextOperation() = default;

bool ContextOperation::isEditable() const
{
    return m_module && m_access && m_access(*m_module);
}

void ContextOperation::performOperation(OperationType code, ElementData *data, int flag)
{
    if (m_module)
        m_module->performOperation(this, code, data, flag);
}
