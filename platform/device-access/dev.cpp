/*
 * Prints a record's mandatory label; copying a record is plain memberwise copying.
 */
#include "klov/dev.h"

#include <cstdio>

namespace KLOV {

Dev::Dev() = default;
Dev::Dev(const Dev &) = default;
Dev &Dev::operator=(const Dev &) = default;
Dev::~Dev() = default;

std::string Dev::labelToString() const
{
    // The longest text, "255:0xffffffffffffffff", has 22 characters and fits.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%u:0x%lx", unsigned(m_lev), m_cat);
    return buffer;
}

} // namespace KLOV
