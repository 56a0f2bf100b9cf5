/* The system root: every fixed system path goes through here.
 *
 * The root comes from the environment variable TESK_SYSROOT; unset or empty
 * means the real root "/", so that an installed program behaves exactly as on
 * the real system. Plain C so that the C libraries can use it too. */
#ifndef TESK_SYSROOT_H
#define TESK_SYSROOT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The root directory without a trailing slash; "" for the real root.
 * The text is read from the environment at every call. */
const char *tesk_sysroot(void);

/* Maps the absolute path abs into the root. Returns a malloc()ed string the
 * caller frees, or NULL with errno set (EINVAL when abs is not absolute,
 * ENOMEM). */
char *tesk_sysroot_path(const char *abs);

#ifdef __cplusplus
}
#endif

#endif
