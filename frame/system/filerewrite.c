#define _GNU_SOURCE
#include "filerewrite.h"

#include "sysroot.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

struct tesk_rewrite
{
    int fd;
    int error; /* first errno met while writing, 0 if none */
    char *target;
    char *temp;
    int haveOld; /* the target existed: take over its owner and mode */
    struct stat old;
    mode_t modeIfNew;
};

static void releaseRewrite(tesk_rewrite *rw)
{
    if (rw->fd >= 0)
        close(rw->fd);
    free(rw->target);
    free(rw->temp);
    free(rw);
}

static char *directoryOf(const char *path)
{
    char *copy = strdup(path);
    if (!copy)
        return NULL;
    char *dir = strdup(dirname(copy));
    free(copy);
    return dir;
}

/* Temporary files are named "<target>.tesk-<pid>-XXXXXX": the writer's
 * process id tells a file that a killed writer left from one that a live
 * writer is still filling. */
static const char tempMarker[] = ".tesk-";

/* Whether process pid has ended and waits to be reaped (a killed writer
 * whose parent is gone, where nobody reaps orphans). */
static int isZombie(long pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE *stat = fopen(path, "re");
    if (!stat)
        return 0;
    char line[512];
    const int got = fgets(line, sizeof line, stat) != NULL;
    fclose(stat);
    /* "pid (name) state ...": the name may hold blanks and parentheses. */
    const char *close = got ? strrchr(line, ')') : NULL;
    return close && close[1] == ' ' && close[2] == 'Z';
}

/* Whether name (a directory entry) is a temporary file of base whose writer
 * is gone. */
static int isStaleTemp(const char *name, const char *base)
{
    const size_t baseLen = strlen(base);
    if (strncmp(name, base, baseLen) != 0 || strncmp(name + baseLen, tempMarker, sizeof tempMarker - 1) != 0)
        return 0;
    const char *p = name + baseLen + sizeof tempMarker - 1;
    char *end = NULL;
    errno = 0;
    const long pid = strtol(p, &end, 10);
    if (errno != 0 || end == p || *end != '-' || pid <= 0 || strlen(end + 1) != 6)
        return 0;
    if (pid == (long)getpid())
        return 0;
    if (kill((pid_t)pid, 0) != 0)
        return errno == ESRCH;
    return isZombie(pid);
}

/* The file a symbolic link at path names, malloc()ed, or NULL when path is
 * no link (or a dangling one outside a system root). Under the system root
 * the link is followed inside it, as if the root were "/": an absolute link
 * there never names the host's file. */
static char *linkedFile(const char *path)
{
    struct stat link;
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode))
        return NULL;
    const char *root = tesk_sysroot();
    size_t rootLen = strlen(root);
    while (rootLen > 0 && root[rootLen - 1] == '/')
        --rootLen;
    if (rootLen > 0 && strncmp(path, root, rootLen) == 0 && path[rootLen] == '/')
        return tesk_sysroot_path(path + rootLen);
    return realpath(path, NULL);
}

int tesk_rewrite_clean(const char *path)
{
    if (!path || !*path) {
        errno = EINVAL;
        return -1;
    }
    char *resolved = linkedFile(path);
    char *copy = strdup(resolved ? resolved : path);
    char *dirCopy = strdup(resolved ? resolved : path);
    free(resolved);
    if (!copy || !dirCopy) {
        free(copy);
        free(dirCopy);
        errno = ENOMEM;
        return -1;
    }
    const char *base = basename(copy);
    const char *dirName = dirname(dirCopy);
    int removed = 0;
    const int dfd = open(dirName, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = dfd >= 0 ? fdopendir(dfd) : NULL;
    if (!dir) {
        if (dfd >= 0)
            close(dfd);
    } else {
        struct dirent *entry;
        while ((entry = readdir(dir)) != NULL) {
            struct stat st;
            if (!isStaleTemp(entry->d_name, base))
                continue;
            if (fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
                && unlinkat(dfd, entry->d_name, 0) == 0)
                ++removed;
        }
        closedir(dir);
    }
    free(copy);
    free(dirCopy);
    return removed;
}

tesk_rewrite *tesk_rewrite_open(const char *path, mode_t mode_if_new)
{
    if (!path || !*path) {
        errno = EINVAL;
        return NULL;
    }
    tesk_rewrite *rw = calloc(1, sizeof *rw);
    if (!rw) {
        errno = ENOMEM;
        return NULL;
    }
    rw->fd = -1;
    rw->modeIfNew = mode_if_new;
    /* A symbolic link stays a link: its target gets the new contents, and the
     * temporary file is made beside the target. Outside a system root a
     * dangling link is replaced by the new file; inside one its target is
     * made. */
    char *resolved = linkedFile(path);
    if (resolved)
        path = rw->target = resolved;
    else
        rw->target = strdup(path);
    char suffix[64];
    snprintf(suffix, sizeof suffix, "%s%ld-XXXXXX", tempMarker, (long)getpid());
    const size_t len = strlen(path);
    const size_t suffixLen = strlen(suffix);
    rw->temp = malloc(len + suffixLen + 1);
    if (!rw->target || !rw->temp) {
        releaseRewrite(rw);
        errno = ENOMEM;
        return NULL;
    }
    if (stat(path, &rw->old) == 0) {
        rw->haveOld = 1;
        if (!S_ISREG(rw->old.st_mode)) {
            const int error = S_ISDIR(rw->old.st_mode) ? EISDIR : EINVAL;
            releaseRewrite(rw);
            errno = error;
            return NULL;
        }
        /* The rename needs only the directory: without this check a user
         * could replace a file it may not write (and become its owner). */
        if (faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) != 0) {
            const int saved = errno;
            releaseRewrite(rw);
            errno = saved;
            return NULL;
        }
    } else if (errno != ENOENT) {
        const int saved = errno;
        releaseRewrite(rw);
        errno = saved;
        return NULL;
    }
    /* Copies that killed writers left beside the file go first: each is a
     * whole copy of the file, readable only by its writer. */
    tesk_rewrite_clean(path);
    memcpy(rw->temp, path, len);
    memcpy(rw->temp + len, suffix, suffixLen + 1);
    rw->fd = mkostemp(rw->temp, O_CLOEXEC);
    if (rw->fd < 0) {
        const int saved = errno;
        free(rw->temp);
        rw->temp = NULL;
        releaseRewrite(rw);
        errno = saved;
        return NULL;
    }
    return rw;
}

int tesk_rewrite_write(tesk_rewrite *rw, const void *data, size_t len)
{
    if (rw->error) {
        errno = rw->error;
        return -1;
    }
    const char *p = data;
    while (len > 0) {
        const ssize_t n = write(rw->fd, p, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            rw->error = errno;
            return -1;
        }
        if (n == 0) {
            /* A short write of nothing: the device is full. */
            rw->error = ENOSPC;
            errno = ENOSPC;
            return -1;
        }
        p += n;
        len -= (size_t)n;
    }
    return 0;
}

void tesk_rewrite_cancel(tesk_rewrite *rw)
{
    if (!rw)
        return;
    const int saved = errno;
    if (rw->temp)
        unlink(rw->temp);
    releaseRewrite(rw);
    errno = saved;
}

/* The names of the extended attributes of path (fd when path is NULL):
 * a malloc()ed list of NUL-ended names, its size in *size. NULL with
 * *size 0 where there are none or the file system has none; NULL with
 * errno otherwise. */
static char *attributeNames(const char *path, int fd, ssize_t *size)
{
    for (;;) {
        const ssize_t wanted = path ? listxattr(path, NULL, 0) : flistxattr(fd, NULL, 0);
        if (wanted <= 0) {
            *size = 0;
            if (wanted == 0 || errno == ENOTSUP || errno == ENOSYS)
                return NULL;
            *size = -1;
            return NULL;
        }
        char *names = malloc((size_t)wanted);
        if (!names) {
            *size = -1;
            errno = ENOMEM;
            return NULL;
        }
        const ssize_t got = path ? listxattr(path, names, (size_t)wanted) : flistxattr(fd, names, (size_t)wanted);
        if (got >= 0) {
            *size = got;
            return names;
        }
        free(names);
        if (errno != ERANGE) {
            *size = -1;
            return NULL;
        }
        /* Grown meanwhile: ask again. */
    }
}

static int listed(const char *names, ssize_t size, const char *name)
{
    for (const char *p = names; p && p < names + size; p += strlen(p) + 1) {
        if (strcmp(p, name) == 0)
            return 1;
    }
    return 0;
}

/* Whether a failure to set or remove an attribute only says that this
 * process may not set that namespace (trusted.* and security.* need
 * privileges) or the file system does not take it. */
static int notOurs(int error)
{
    return error == EPERM || error == ENOTSUP;
}

/* Gives the file fd the extended attributes of the file at from, ACLs
 * (system.posix_acl_access) and security labels among them: those fd got
 * from the folder (a default ACL) and from has not go, those of from are
 * copied. 0, or -1 with errno. */
static int copyAttributes(const char *from, int fd)
{
    ssize_t size = 0;
    char *names = attributeNames(from, -1, &size);
    if (size < 0)
        return -1;
    ssize_t ownSize = 0;
    char *own = attributeNames(NULL, fd, &ownSize);
    if (ownSize < 0) {
        const int saved = errno;
        free(names);
        errno = saved;
        return -1;
    }
    int error = 0;
    for (const char *p = own; !error && p && p < own + ownSize; p += strlen(p) + 1) {
        if (!listed(names, size, p) && fremovexattr(fd, p) != 0 && !notOurs(errno) && errno != ENODATA)
            error = errno;
    }
    free(own);
    char *value = NULL;
    for (const char *p = names; !error && p && p < names + size; p += strlen(p) + 1) {
        ssize_t length;
        for (;;) {
            length = getxattr(from, p, NULL, 0);
            if (length < 0)
                break;
            char *grown = realloc(value, length > 0 ? (size_t)length : 1);
            if (!grown) {
                errno = ENOMEM;
                length = -1;
                break;
            }
            value = grown;
            length = getxattr(from, p, value, (size_t)length);
            if (length >= 0 || errno != ERANGE)
                break;
        }
        if (length < 0) {
            /* Removed meanwhile: nothing to keep. */
            if (errno != ENODATA)
                error = errno;
            continue;
        }
        if (fsetxattr(fd, p, value, (size_t)length, 0) != 0 && !notOurs(errno))
            error = errno;
    }
    free(value);
    free(names);
    if (error) {
        errno = error;
        return -1;
    }
    return 0;
}

static int fail(tesk_rewrite *rw, int error)
{
    tesk_rewrite_cancel(rw);
    errno = error;
    return -1;
}

int tesk_rewrite_commit(tesk_rewrite *rw)
{
    if (rw->error)
        return fail(rw, rw->error);
    if (fsync(rw->fd) != 0)
        return fail(rw, errno);
    if (rw->haveOld) {
        /* As root the temporary file belongs to root: hand it to the old
         * owner first, since fchown may clear the set-id bits of the mode.
         * Anybody else cannot give a file away: the file then becomes the
         * writer's, but keeps its group (a member may hand a file to its
         * group) and its mode, so the other members can still change it. */
        if (fchown(rw->fd, rw->old.st_uid, rw->old.st_gid) != 0) {
            if (errno != EPERM)
                return fail(rw, errno);
            if (fchown(rw->fd, (uid_t)-1, rw->old.st_gid) != 0 && errno != EPERM)
                return fail(rw, errno);
        }
        if (fchmod(rw->fd, rw->old.st_mode & 07777) != 0)
            return fail(rw, errno);
        /* After the owner and mode: a change of owner drops file
         * capabilities, and the ACL sets the mode's group bits itself. */
        if (copyAttributes(rw->target, rw->fd) != 0)
            return fail(rw, errno);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        if (fchmod(rw->fd, rw->modeIfNew & ~mask & 07777) != 0)
            return fail(rw, errno);
    }
    if (close(rw->fd) != 0) {
        rw->fd = -1;
        return fail(rw, errno);
    }
    rw->fd = -1;
    if (rename(rw->temp, rw->target) != 0)
        return fail(rw, errno);
    free(rw->temp);
    rw->temp = NULL;

    /* Sync the directory so the rename itself survives a crash. Errors are
     * ignored: the new contents are in place already. */
    char *dir = directoryOf(rw->target);
    if (dir) {
        const int dfd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            fsync(dfd);
            close(dfd);
        }
        free(dir);
    }
    releaseRewrite(rw);
    return 0;
}

int tesk_replace_file(const char *path, const void *data, size_t len, mode_t mode_if_new)
{
    tesk_rewrite *rw = tesk_rewrite_open(path, mode_if_new);
    if (!rw)
        return -1;
    if (tesk_rewrite_write(rw, data, len) != 0) {
        const int saved = errno;
        tesk_rewrite_cancel(rw);
        errno = saved;
        return -1;
    }
    return tesk_rewrite_commit(rw);
}

/* The group and permission bits a new lock file of lock_path takes: those
 * of the file it guards ("<target>.lock"), else those of its folder, so
 * that everybody who may change the target may take the lock. */
static int lockTemplate(const char *lock_path, struct stat *st)
{
    const size_t len = strlen(lock_path);
    static const char lockSuffix[] = ".lock";
    const size_t suffixLen = sizeof lockSuffix - 1;
    if (len > suffixLen && strcmp(lock_path + len - suffixLen, lockSuffix) == 0) {
        char *target = strndup(lock_path, len - suffixLen);
        const int found = target && stat(target, st) == 0 && S_ISREG(st->st_mode);
        free(target);
        if (found)
            return 0;
    }
    char *dir = directoryOf(lock_path);
    const int result = dir ? stat(dir, st) : -1;
    free(dir);
    return result;
}

int tesk_open_shared(const char *path, int flags, mode_t mode)
{
    int fd = open(path, flags | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        struct stat like;
        if (lockTemplate(path, &like) == 0) {
            /* Errors are ignored: the file works for its creator anyway. */
            if (fchown(fd, (uid_t)-1, like.st_gid) != 0) { }
            if (fchmod(fd, (like.st_mode & mode & 0666) | 0600) != 0) { }
        }
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return open(path, flags | O_CLOEXEC);
}

int tesk_lock(const char *lock_path)
{
    int fd = tesk_open_shared(lock_path, O_RDWR, 0666);
    /* flock needs no write access: a lock file made by another member of
     * the group, readable but not writable for us, still serves. Where that
     * fails too (most often there is no lock file, and we may not make one)
     * the first error is the cause, not the ENOENT of the second try. */
    if (fd < 0 && errno == EACCES) {
        fd = open(lock_path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            errno = EACCES;
    }
    if (fd < 0)
        return -1;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int saved = errno;
            close(fd);
            errno = saved;
            return -1;
        }
    }
    return fd;
}

void tesk_unlock(int fd)
{
    if (fd >= 0)
        close(fd);
}

int tesk_read_check(int fd, const struct stat *before, size_t got)
{
    struct stat after;
    if (fstat(fd, &after) != 0)
        return -1;
    if (!S_ISREG(before->st_mode))
        return 0;
    if ((off_t)got != before->st_size || after.st_size != before->st_size
        || after.st_ctim.tv_sec != before->st_ctim.tv_sec || after.st_ctim.tv_nsec != before->st_ctim.tv_nsec) {
        errno = EIO;
        return -1;
    }
    return 0;
}

/* One read of tesk_read_whole. *changed is set when the check failed: the
 * file changed while it was read. */
static int read_whole_once(const char *path, char **data, size_t *len, int *changed)
{
    *data = NULL;
    *len = 0;
    *changed = 0;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat before;
    if (fstat(fd, &before) != 0) {
        const int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    /* Room for the size, the NUL and one byte more, so that the read after
     * the last one sees the end without growing the buffer. */
    size_t capacity = before.st_size > 0 ? (size_t)before.st_size + 2 : 4096;
    char *buffer = malloc(capacity);
    size_t used = 0;
    int error = buffer ? 0 : ENOMEM;
    while (!error) {
        if (used + 1 >= capacity) {
            char *grown = realloc(buffer, capacity * 2);
            if (!grown) {
                error = ENOMEM;
                break;
            }
            buffer = grown;
            capacity *= 2;
        }
        const ssize_t n = read(fd, buffer + used, capacity - used - 1);
        if (n < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        if (n == 0)
            break;
        used += (size_t)n;
    }
    if (!error && tesk_read_check(fd, &before, used) != 0) {
        error = errno;
        *changed = error == EIO;
    }
    close(fd);
    if (error) {
        free(buffer);
        errno = error;
        return -1;
    }
    buffer[used] = '\0';
    *data = buffer;
    *len = used;
    return 0;
}

int tesk_read_whole(const char *path, char **data, size_t *len)
{
    /* A file that changed while it was read is read again: shadow's tools
     * and this project's writers rename a new file into place, which moves
     * the change time of the old file and, a moment after the rename, of
     * the new one. A file that keeps changing stays an EIO. */
    enum { attempts = 16 };
    int changed = 0;
    for (int attempt = 1;; ++attempt) {
        const int result = read_whole_once(path, data, len, &changed);
        if (result == 0 || !changed || attempt == attempts)
            return result;
        const struct timespec pause = {0, 200000L * attempt};
        nanosleep(&pause, NULL);
    }
}
