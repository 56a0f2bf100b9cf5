/*
 * Defines copying and destruction of stored items, all by default.
 */
#include "klov/item.h"

namespace KLOV {

ItemConst::~ItemConst() = default;

Item::Item() = default;
Item::Item(const Item &) = default;
Item &Item::operator=(const Item &) = default;
Item::~Item() = default;

} // namespace KLOV
