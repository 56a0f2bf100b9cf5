#pragma once

#include "element.h"

// An element whose children are read from the system (code 8).
class TESK_FRAMEWORK_EXPORT ContainerElement : public Element
{
    Q_OBJECT
public:
    ContainerElement(Module *module, AccessPredicate access)
        : Element(module, access, ContainerKind)
    {
    }
};
