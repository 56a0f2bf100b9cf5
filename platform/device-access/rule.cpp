/*
 * Rule's copying and destruction, all plain memberwise defaults defined out of line.
 */
#include "klov/rule.h"

namespace KLOV {

Rule::Rule() = default;
Rule::Rule(const Rule &) = default;
Rule &Rule::operator=(const Rule &) = default;
Rule::~Rule() = default;

} // namespace KLOV
