/* Replacing a file's contents safely.
 *
 * The new contents go to a temporary file in the same directory. Every write
 * is checked for its full length; on commit the file is flushed and synced,
 * given the old file's owner, group, mode and extended attributes (ACLs and
 * security labels among them), renamed over the old file, and
 * the directory is synced. On any error the temporary file is removed and the
 * old file stays byte for byte as it was. Plain C so that the C libraries and
 * the Qt code share one implementation. */
#ifndef TESK_FILEREWRITE_H
#define TESK_FILEREWRITE_H

#include <stddef.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct tesk_rewrite tesk_rewrite;

/* Reads the whole file at path, as a rewrite of it needs: into a malloc()ed
 * buffer (*data, with a NUL after its *len bytes). 0, or -1 with errno
 * (ENOENT when it is missing); EIO when the read ended before the size the
 * file had, or the file's size or change time moved while it was read: a
 * rewrite of a part read would drop the rest. A file that changed while
 * it was read is read again, a few times at most. */
int tesk_read_whole(const char *path, char **data, size_t *len);

/* The check of tesk_read_whole for a reader of its own: fd was read from
 * its start to an end of file, got bytes in all, and *before is its fstat
 * from before the first read. 0, or -1 with errno EIO (see above). */
int tesk_read_check(int fd, const struct stat *before, size_t got);

/* Starts replacing path (a real path, already mapped into the system root).
 * When path does not exist yet, the new file gets mode `mode_if_new` (with the
 * umask applied) and the caller's owner. An existing file the caller may not
 * write is refused (as QSaveFile does), although the directory alone would
 * allow the rename. A symbolic link stays in place and its target is
 * replaced. NULL with errno set on failure. */
tesk_rewrite *tesk_rewrite_open(const char *path, mode_t mode_if_new);

/* Appends len bytes. 0 on success; -1 with errno set when not every byte was
 * written (the rewrite is then doomed: commit fails with the same errno). */
int tesk_rewrite_write(tesk_rewrite *rw, const void *data, size_t len);

/* Syncs, takes over owner/group/mode, renames over the target and syncs the
 * directory. Releases rw in every case. 0 on success, -1 with errno set. */
int tesk_rewrite_commit(tesk_rewrite *rw);

/* Drops the temporary file and releases rw; the target is left alone. */
void tesk_rewrite_cancel(tesk_rewrite *rw);

/* Removes the temporary files that writers of path killed before their
 * commit left beside it (their process is gone). Returns how many were
 * removed, or -1 with errno. tesk_rewrite_open does this itself. */
int tesk_rewrite_clean(const char *path);

/* One-shot form: replaces path with len bytes of data. 0 or -1 with errno. */
int tesk_replace_file(const char *path, const void *data, size_t len, mode_t mode_if_new);

/* Opens path with flags (O_RDWR, O_WRONLY | O_APPEND, ...), creating it when
 * missing with the group of the file it guards (path without a trailing
 * ".lock") or else of its folder, and the permission bits of that file or
 * folder within mode (the owner may always read and write it). For lock
 * files and logs that several administrators share. fd or -1 with errno. */
int tesk_open_shared(const char *path, int flags, mode_t mode);

/* Takes an exclusive flock() on lock_path (created as tesk_open_shared does
 * when missing; opened read-only where it may not be written) and returns
 * its descriptor, or -1 with errno. Writers that must not interleave lock a
 * separate file, because a lock on the data file is lost when it is replaced.
 * tesk_unlock closes the descriptor, which releases the lock. */
int tesk_lock(const char *lock_path);
void tesk_unlock(int fd);

#ifdef __cplusplus
}
#endif

#endif
