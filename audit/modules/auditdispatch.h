#pragma once

class Element;
class ElementData;

// What the audit modules' dispatch rows rely on besides the engine
// (Dispatch in the frame).
namespace AuditDispatch {

// The default refresh before a user's or group's settings are read: for a
// request of the console itself (flag 0), the default element reads its
// settings (code 32, flag 1) when it holds none yet, or always when its
// module is "paranoid".
void refreshDefault(Element *defaultElement, int flag);

// Whether data asks to keep personal settings: an AuditElementData marked
// valid. No data, other data or data marked not valid ask to drop them.
bool isValidAuditData(const ElementData *data);

// Whether data is audit data at all: without it a page sent nothing to
// store or drop.
bool isAuditData(const ElementData *data);

} // namespace AuditDispatch
