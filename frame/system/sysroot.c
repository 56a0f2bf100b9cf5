#include "sysroot.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

const char *tesk_sysroot(void)
{
    const char *root = getenv("TESK_SYSROOT");
    return root ? root : "";
}

char *tesk_sysroot_path(const char *abs)
{
    if (!abs || abs[0] != '/') {
        errno = EINVAL;
        return NULL;
    }
    const char *root = tesk_sysroot();
    size_t rootLen = strlen(root);
    /* "/" and "dir/" both mean the directory itself: drop trailing slashes. */
    while (rootLen > 0 && root[rootLen - 1] == '/')
        --rootLen;
    const size_t absLen = strlen(abs);
    char *out = malloc(rootLen + absLen + 1);
    if (!out) {
        errno = ENOMEM;
        return NULL;
    }
    memcpy(out, root, rootLen);
    memcpy(out + rootLen, abs, absLen + 1);
    return out;
}
