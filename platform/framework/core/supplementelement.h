#pragma once

#include "element.h"

// A node a supplement module hangs under an object of another module.
class TESK_FRAMEWORK_EXPORT SupplementElement : public Element
{
    Q_OBJECT
public:
    SupplementElement(Module *module, AccessPredicate access)
        : Element(module, access, SupplementKind)
    {
    }
};
