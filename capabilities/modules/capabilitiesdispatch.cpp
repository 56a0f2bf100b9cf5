#include "capabilitiesdispatch.h"

#include "capabilitieselementdata.h"

namespace CapabilitiesDispatch {

bool isValidCapabilities(const ElementData *data)
{
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(data);
    return capabilities && capabilities->isValid();
}

} // namespace CapabilitiesDispatch
