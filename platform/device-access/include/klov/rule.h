#pragma once

#include "klov/item.h"

namespace KLOV {

// A device access control rule: a named, reusable set of attribute
// expressions that records name.
class Rule : public Item
{
public:
    Rule();
    Rule(const Rule &);
    Rule &operator=(const Rule &);
    ~Rule() override;
};

} // namespace KLOV
