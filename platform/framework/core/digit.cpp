/*
 * Turns a one-bit mask into its bit number.
 */
#include "digit.h"

int digit(unsigned long long mask)
{
    // __builtin_ctzll() is undefined for 0, hence the test. Mask 12 gives 2.
    return mask == 0 ? 0 : __builtin_ctzll(mask);
}
