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

/* Maps the absolute path abs into the root, resolved as if the root were
 * "/": every symbolic link on the way, the last one included, is followed
 * inside the root (an absolute target starts again at the root, ".." stops
 * at it), so nothing outside the root is ever named. What does not exist
 * yet is taken as it stands. The kernel resolves it (openat2 with
 * RESOLVE_IN_ROOT) where it can, tesk_sysroot_walk otherwise. Without a
 * root abs is returned as it is. Returns a malloc()ed string the caller
 * frees, or NULL with errno set (EINVAL when abs is not absolute, ELOOP,
 * ENOMEM). */
char *tesk_sysroot_path(const char *abs);

/* The walk of tesk_sysroot_path without the kernel's help, link by link
 * under root (rootLen bytes, no trailing slash, not empty). */
char *tesk_sysroot_walk(const char *root, size_t rootLen, const char *abs);

#ifdef __cplusplus
}
#endif

#endif
