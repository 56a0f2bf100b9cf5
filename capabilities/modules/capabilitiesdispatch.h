#pragma once

class ElementData;

namespace CapabilitiesDispatch {

// Whether data asks for the user's capabilities to be written: valid
// CapabilitiesElementData. Anything else on code 64 asks for the removal.
bool isValidCapabilities(const ElementData *data);

} // namespace CapabilitiesDispatch
