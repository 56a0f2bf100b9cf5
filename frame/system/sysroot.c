#define _GNU_SOURCE
#include "sysroot.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(SYS_openat2) && defined(__has_include)
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#define TESK_HAVE_OPENAT2 1
#endif
#endif

/* As many links as the kernel follows in one path. */
enum { mostLinks = 40 };

const char *tesk_sysroot(void)
{
    const char *root = getenv("TESK_SYSROOT");
    return root ? root : "";
}

/* A growing text. */
typedef struct text
{
    char *data;
    size_t len;
    size_t cap;
} text;

static int append(text *t, const char *s, size_t n)
{
    if (t->len + n + 1 > t->cap) {
        size_t cap = t->cap ? t->cap : 256;
        while (t->len + n + 1 > cap)
            cap *= 2;
        char *grown = realloc(t->data, cap);
        if (!grown) {
            errno = ENOMEM;
            return -1;
        }
        t->data = grown;
        t->cap = cap;
    }
    memcpy(t->data + t->len, s, n);
    t->len += n;
    t->data[t->len] = '\0';
    return 0;
}

/* The target of the link at path, malloc()ed; NULL with errno. */
static char *linkTarget(const char *path)
{
    size_t size = 256;
    for (;;) {
        char *target = malloc(size);
        if (!target) {
            errno = ENOMEM;
            return NULL;
        }
        const ssize_t n = readlink(path, target, size);
        if (n < 0) {
            const int saved = errno;
            free(target);
            errno = saved;
            return NULL;
        }
        if ((size_t)n < size) {
            target[n] = '\0';
            return target;
        }
        free(target);
        size *= 2;
    }
}

/* root (rootLen bytes), then inside, or "/" when inside is empty. */
static char *joined(const char *root, size_t rootLen, const char *inside, size_t insideLen, int trailingSlash)
{
    text out = {0};
    if (append(&out, root, rootLen) != 0 || append(&out, insideLen ? inside : "/", insideLen ? insideLen : 1) != 0
        || (trailingSlash && insideLen && append(&out, "/", 1) != 0)) {
        free(out.data);
        errno = ENOMEM;
        return NULL;
    }
    return out.data;
}

static int endsWithSlash(const char *abs)
{
    const size_t len = strlen(abs);
    return len > 1 && abs[len - 1] == '/';
}

char *tesk_sysroot_walk(const char *root, size_t rootLen, const char *abs)
{
    /* done: the part resolved so far, "" or "/a/b", free of links; pending:
     * what is still to walk, from pending + at. A link puts its target in
     * front of the rest of pending. */
    text done = {0};
    text full = {0};
    char *pending = strdup(abs);
    if (!pending || append(&done, "", 0) != 0) {
        free(pending);
        free(done.data);
        errno = ENOMEM;
        return NULL;
    }
    size_t at = 0;
    int links = 0;
    int error = 0;
    while (!error) {
        while (pending[at] == '/')
            ++at;
        if (!pending[at])
            break;
        size_t end = at;
        while (pending[end] && pending[end] != '/')
            ++end;
        const char *name = pending + at;
        const size_t nameLen = end - at;
        at = end;
        if (nameLen == 1 && name[0] == '.')
            continue;
        if (nameLen == 2 && name[0] == '.' && name[1] == '.') {
            /* The root's parent is the root, as for "/". */
            while (done.len > 0 && done.data[done.len - 1] != '/')
                --done.len;
            if (done.len > 0)
                --done.len;
            done.data[done.len] = '\0';
            continue;
        }
        const size_t before = done.len;
        full.len = 0;
        if (append(&done, "/", 1) != 0 || append(&done, name, nameLen) != 0 || append(&full, root, rootLen) != 0
            || append(&full, done.data, done.len) != 0) {
            error = ENOMEM;
            break;
        }
        struct stat st;
        /* What does not exist (or cannot be looked at) holds no link: the
         * rest is taken as it stands, and opening it fails as it would. */
        if (lstat(full.data, &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        if (++links > mostLinks) {
            error = ELOOP;
            break;
        }
        char *target = linkTarget(full.data);
        if (!target) {
            error = errno;
            break;
        }
        /* An absolute target starts again at the root, a relative one in
         * the link's folder. */
        done.len = target[0] == '/' ? 0 : before;
        done.data[done.len] = '\0';
        text next = {0};
        if (append(&next, target, strlen(target)) != 0 || append(&next, "/", 1) != 0
            || append(&next, pending + at, strlen(pending + at)) != 0) {
            free(target);
            free(next.data);
            error = ENOMEM;
            break;
        }
        free(target);
        free(pending);
        pending = next.data;
        at = 0;
    }
    char *result = error ? NULL : joined(root, rootLen, done.data, done.len, endsWithSlash(abs));
    if (!result && !error)
        error = ENOMEM;
    free(pending);
    free(done.data);
    free(full.data);
    if (error)
        errno = error;
    return result;
}

/* The path of an open descriptor, as the kernel names it; NULL with errno. */
static char *descriptorPath(int fd)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    return linkTarget(link);
}

/* The kernel's resolution of abs with root as "/": the path of what exists,
 * under root as given. NULL where it cannot answer (no openat2, nothing
 * there yet, no /proc), and the caller walks itself. */
static char *resolvedByKernel(const char *root, size_t rootLen, const char *abs)
{
#ifdef TESK_HAVE_OPENAT2
    char *rootPath = strndup(root, rootLen);
    if (!rootPath)
        return NULL;
    const int rootFd = open(rootPath, O_PATH | O_DIRECTORY | O_CLOEXEC);
    free(rootPath);
    if (rootFd < 0)
        return NULL;
    struct open_how how;
    memset(&how, 0, sizeof how);
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_IN_ROOT | RESOLVE_NO_MAGICLINKS;
    const int fd = (int)syscall(SYS_openat2, rootFd, abs, &how, sizeof how);
    char *result = NULL;
    if (fd >= 0) {
        char *real = descriptorPath(fd);
        char *realRoot = descriptorPath(rootFd);
        const size_t realRootLen = realRoot ? strlen(realRoot) : 0;
        /* The root "/" itself reads as "/": nothing to strip then. */
        const size_t strip = realRootLen == 1 ? 0 : realRootLen;
        if (real && realRoot && strncmp(real, realRoot, strip) == 0 && (real[strip] == '/' || real[strip] == '\0')
            && !strstr(real, " (deleted)"))
            result = joined(root, rootLen, real + strip, strlen(real + strip), endsWithSlash(abs));
        free(real);
        free(realRoot);
        close(fd);
    }
    close(rootFd);
    return result;
#else
    (void)root;
    (void)rootLen;
    (void)abs;
    return NULL;
#endif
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
    if (rootLen == 0) {
        /* The real root: the system resolves the path itself. */
        char *out = strdup(abs);
        if (!out)
            errno = ENOMEM;
        return out;
    }
    const int saved = errno;
    char *resolved = resolvedByKernel(root, rootLen, abs);
    errno = saved;
    return resolved ? resolved : tesk_sysroot_walk(root, rootLen, abs);
}
