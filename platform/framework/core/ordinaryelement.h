#pragma once

#include "element.h"

// An element that stands for one object: read and updated as a whole.
class TESK_FRAMEWORK_EXPORT OrdinaryElement : public Element
{
    Q_OBJECT
public:
    OrdinaryElement(Module *module, AccessPredicate access)
        : Element(module, access, OrdinaryKind)
    {
    }
};
