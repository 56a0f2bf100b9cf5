#pragma once

#include <cstddef>
#include <string>

namespace KLOV {

// A block of a storage file that load() could not take: a line that is not
// "key=value", an unknown key, a value out of range, or a name that an
// earlier block already holds. The block stays in the file as it is; load()
// leaves it out of the table and lists it, so that no reader drops it
// without a word.
struct DamagedBlock
{
    // The line of the block's header, counted from 1.
    std::size_t line = 0;
    // The value of its first "name=" line, empty when it has none.
    std::string name;
};

} // namespace KLOV
