#pragma once

#include "framework_export.h"

// The number of the lowest set bit of mask: 1ULL << digit(mask) gives a
// one-bit mask back. 0 for an empty mask.
TESK_FRAMEWORK_EXPORT int digit(unsigned long long mask);
