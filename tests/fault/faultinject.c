/* A library to preload (LD_PRELOAD) that makes one call of write, fsync,
 * fdatasync, rename, close, open or read fail, for the fault tests.
 *
 *   TESK_FAULT_CALL    write | fsync | rename | close | open | read
 *   TESK_FAULT_AT      the number of the call that fails (1 is the first);
 *                      "N+" makes call N and every later one fail
 *   TESK_FAULT_ERRNO   the errno it fails with (a number), or "short": a
 *                      write or read of only half of what it was given,
 *                      or "eof": a read that ends (returns 0) early
 *   TESK_FAULT_PATH    only calls on files under this folder count (for
 *                      write, fsync and close, the file the descriptor
 *                      names; for open, only opens for writing or creating)
 *   TESK_FAULT_HIT     a file that is created when the fault was injected,
 *                      so the caller knows when N went past the last call;
 *                      it holds the path of the file struck
 *
 * fsync and fdatasync count as one kind ("fsync"), rename and renameat as
 * "rename", open, open64, openat and openat64 as "open". Every process that
 * inherits the environment counts on its own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_long calls;

static const char *setting(const char *name)
{
    const char *value = getenv(name);
    return value && *value ? value : NULL;
}

static int underPrefix(const char *path)
{
    const char *prefix = setting("TESK_FAULT_PATH");
    if (!prefix || !path)
        return 0;
    const size_t len = strlen(prefix);
    return strncmp(path, prefix, len) == 0 && (path[len] == '/' || path[len] == '\0');
}

/* The file the last descriptor looked at names, for TESK_FAULT_HIT. */
static __thread char struckFile[4096];

static int descriptorUnderPrefix(int fd)
{
    char link[64];
    char *const target = struckFile;
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    static ssize_t (*realReadlink)(const char *, char *, size_t);
    if (!realReadlink)
        realReadlink = (ssize_t(*)(const char *, char *, size_t))dlsym(RTLD_NEXT, "readlink");
    const ssize_t n = realReadlink(link, target, sizeof struckFile - 1);
    if (n <= 0) {
        target[0] = '\0';
        return 0;
    }
    target[n] = '\0';
    return underPrefix(target);
}

/* 1 when this call of kind is the one to fail; then errno is set (for a
 * short write or read, *shortWrite instead: 1 for "short", 2 for "eof").
 * The hit file gets the name of the file struck (what), so that a test can
 * tell the data file's fsync from its folder's. */
static int injectHere(const char *kind, int matches, int *shortWrite, const char *what)
{
    const char *wanted = setting("TESK_FAULT_CALL");
    const char *at = setting("TESK_FAULT_AT");
    if (!wanted || !at || strcmp(wanted, kind) != 0 || !matches)
        return 0;
    /* "N+": call N and every one after it, for a fault that stays. */
    const long number = atomic_fetch_add(&calls, 1) + 1;
    const int staying = at[strlen(at) - 1] == '+';
    if (staying ? number < atol(at) : number != atol(at))
        return 0;
    const char *hit = setting("TESK_FAULT_HIT");
    if (hit) {
        static int (*realOpen)(const char *, int, ...);
        if (!realOpen)
            realOpen = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
        const int fd = realOpen(hit, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            static ssize_t (*realWrite)(int, const void *, size_t);
            if (!realWrite)
                realWrite = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
            if (what && realWrite(fd, what, strlen(what)) < 0) { }
            static int (*realClose)(int);
            if (!realClose)
                realClose = (int (*)(int))dlsym(RTLD_NEXT, "close");
            realClose(fd);
        }
    }
    const char *code = setting("TESK_FAULT_ERRNO");
    if (shortWrite && code && strcmp(code, "short") == 0) {
        *shortWrite = 1;
        return 1;
    }
    if (shortWrite && code && strcmp(code, "eof") == 0) {
        *shortWrite = 2;
        return 1;
    }
    errno = code ? atoi(code) : EIO;
    if (errno == 0)
        errno = EIO;
    return 1;
}

/* The next definition of a function: the C library's. */
static void *next(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

typedef ssize_t (*write_fn)(int, const void *, size_t);
typedef int (*fd_fn)(int);
typedef int (*rename_fn)(const char *, const char *);
typedef int (*renameat_fn)(int, const char *, int, const char *);
typedef int (*open_fn)(const char *, int, ...);
typedef int (*openat_fn)(int, const char *, int, ...);

ssize_t write(int fd, const void *data, size_t len)
{
    static write_fn real_write;
    if (!real_write)
        real_write = (write_fn)next("write");
    int shortWrite = 0;
    if (len > 0 && injectHere("write", descriptorUnderPrefix(fd), &shortWrite, struckFile)) {
        if (!shortWrite)
            return -1;
        return real_write(fd, data, len > 1 ? len / 2 : len);
    }
    return real_write(fd, data, len);
}

ssize_t read(int fd, void *data, size_t len)
{
    static ssize_t (*real_read)(int, void *, size_t);
    if (!real_read)
        real_read = (ssize_t(*)(int, void *, size_t))next("read");
    int shortRead = 0;
    /* Every read of the process passes here: the kind is asked first, so
     * that only a read fault costs a look at the descriptor. */
    const char *wanted = setting("TESK_FAULT_CALL");
    if (len > 0 && wanted && strcmp(wanted, "read") == 0
        && injectHere("read", descriptorUnderPrefix(fd), &shortRead, struckFile)) {
        if (!shortRead)
            return -1;
        /* "eof": the read ends here, as on a file cut short meanwhile. */
        if (shortRead == 2)
            return 0;
        return real_read(fd, data, len > 1 ? len / 2 : len);
    }
    return real_read(fd, data, len);
}

int fsync(int fd)
{
    static fd_fn real_fsync;
    if (!real_fsync)
        real_fsync = (fd_fn)next("fsync");
    if (injectHere("fsync", descriptorUnderPrefix(fd), NULL, struckFile))
        return -1;
    return real_fsync(fd);
}

int fdatasync(int fd)
{
    static fd_fn real_fdatasync;
    if (!real_fdatasync)
        real_fdatasync = (fd_fn)next("fdatasync");
    if (injectHere("fsync", descriptorUnderPrefix(fd), NULL, struckFile))
        return -1;
    return real_fdatasync(fd);
}

int close(int fd)
{
    static fd_fn real_close;
    if (!real_close)
        real_close = (fd_fn)next("close");
    if (injectHere("close", descriptorUnderPrefix(fd), NULL, struckFile)) {
        /* A failed close still releases the descriptor on Linux. */
        const int saved = errno;
        real_close(fd);
        errno = saved;
        return -1;
    }
    return real_close(fd);
}

int rename(const char *from, const char *to)
{
    static rename_fn real_rename;
    if (!real_rename)
        real_rename = (rename_fn)next("rename");
    if (injectHere("rename", underPrefix(from) || underPrefix(to), NULL, to))
        return -1;
    return real_rename(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static renameat_fn real_renameat;
    if (!real_renameat)
        real_renameat = (renameat_fn)next("renameat");
    if (injectHere("rename", underPrefix(from) || underPrefix(to), NULL, to))
        return -1;
    return real_renameat(fromDir, from, toDir, to);
}

static int writing(int flags)
{
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0;
}

static mode_t modeArgument(int flags, va_list args)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? (mode_t)va_arg(args, int) : 0;
}

int open(const char *path, int flags, ...)
{
    static open_fn real_open;
    if (!real_open)
        real_open = (open_fn)next("open");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (writing(flags) && injectHere("open", underPrefix(path), NULL, path))
        return -1;
    return real_open(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    static open_fn real_open64;
    if (!real_open64)
        real_open64 = (open_fn)next("open64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (writing(flags) && injectHere("open", underPrefix(path), NULL, path))
        return -1;
    return real_open64(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    static openat_fn real_openat;
    if (!real_openat)
        real_openat = (openat_fn)next("openat");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (writing(flags) && injectHere("open", underPrefix(path), NULL, path))
        return -1;
    return real_openat(dir, path, flags, mode);
}

int openat64(int dir, const char *path, int flags, ...)
{
    static openat_fn real_openat64;
    if (!real_openat64)
        real_openat64 = (openat_fn)next("openat64");
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    if (writing(flags) && injectHere("open", underPrefix(path), NULL, path))
        return -1;
    return real_openat64(dir, path, flags, mode);
}
