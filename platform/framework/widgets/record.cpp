/*
 * Holds the out-of-line virtual destructor that lets rows be deleted through Record pointers.
 */
#include "record.h"

Record::~Record() = default;
