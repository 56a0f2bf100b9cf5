#pragma once

#include "framework_export.h"
#include "operationtype.h"

#include <QString>

class Element;
class ElementData;
class ElementWidget;
class Module;

// Who may change an element or page: the module's verdict for this user.
using AccessPredicate = bool (*)(const Module &);

// The context of a console request: an element of the tree (type 0) or an
// editor page (type 1). Requests go to the context's module.
class TESK_FRAMEWORK_EXPORT ContextOperation
{
public:
    enum ContextType { ElementContextType = 0, ElementWidgetContextType = 1 };

    virtual ~ContextOperation();

    virtual int contextType() const = 0;
    // The element for context type 0, else null.
    virtual Element *elementContext() { return nullptr; }
    // The editor page for context type 1, else null.
    virtual ElementWidget *elementWidgetContext() { return nullptr; }
    // The type name that dispatch tables match.
    virtual QString elementType() const = 0;

    Module *module() const { return m_module; }
    AccessPredicate accessPredicate() const { return m_access; }
    // Whether the current user may change this element or page.
    bool isEditable() const;

    // Hands the request to the module: module()->performOperation(this, ...).
    // The caller keeps ownership of data.
    void performOperation(OperationType code, ElementData *data = nullptr, int flag = 0);

protected:
    ContextOperation(Module *module, AccessPredicate access);

private:
    Module *m_module;
    AccessPredicate m_access;
};
