#pragma once

#include <string>
#include <vector>

namespace KLOV {

// Read-only view of a stored item (a device access control record or rule):
// whether it is enabled, its name, its description and its attribute
// expressions. Texts are UTF-8.
class ItemConst
{
public:
    virtual bool isEnabled() const = 0;
    virtual const std::string &name() const = 0;
    virtual const std::string &description() const = 0;
    virtual const std::vector<std::string> &expressions() const = 0;

    virtual ~ItemConst();
};

} // namespace KLOV
