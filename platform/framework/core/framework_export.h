/*
 * Marks symbols as exported when TESK_FRAMEWORK_LIBRARY is defined, otherwise imported.
 */
#pragma once

#include <QtGlobal>

#if defined(TESK_FRAMEWORK_LIBRARY)
#define TESK_FRAMEWORK_EXPORT Q_DECL_EXPORT
#else
#define TESK_FRAMEWORK_EXPORT Q_DECL_IMPORT
#endif
