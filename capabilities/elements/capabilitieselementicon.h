#pragma once

#include <QVariant>

// The icon of key when role asks for an icon (the decoration role or the
// console's second icon role) in a column below columns; else an invalid
// variant, and the element asks its base.
QVariant capabilitiesElementIcon(int column, int role, int columns, const char *key);
