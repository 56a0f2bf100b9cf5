/* The line database engine shared by every family of the security databases.
 *
 * A family's storage is one text file under the system root, one entry per
 * line. The engine reads the file once when a handle is opened; it parses
 * the lines in file order as far as a lookup needs (an iteration all of
 * them) and indexes the entries by key in a hash table, so no line is parsed
 * twice and a lookup of a parsed key is one probe.
 * A change (put or remove) takes an exclusive lock on "<file>.lock", re-reads
 * the current file under the lock so that concurrent writers lose nothing,
 * applies the change and writes the file back through the system's rewrite
 * helper (temporary file, sync, rename), then the handle holds the new
 * contents.
 *
 * Lines that are empty, start with '#', fail to parse or repeat the key of an
 * earlier line are not entries: they are skipped by every lookup and kept
 * byte for byte when the file is rewritten. Untouched entries keep their line
 * as it was too; only the changed entry's line is written anew. Removing an
 * entry also drops the lines that repeat its key, so that no older line of
 * that key comes back to life.
 *
 * Each family describes itself with a linedb_family table; its entry is a
 * fixed-size C struct with one pointer, the name. The entries a table holds,
 * their names and keys are taken from the table's arena and go with the
 * table; an entry handed to a caller is one malloc()ed block that holds
 * its name too (see linedb_free_entry()). */
#ifndef VELCOR_LINEDB_H
#define VELCOR_LINEDB_H

#include "linearena.h"

#include <stddef.h>

typedef struct linedb_family
{
    const char *path;   /* absolute path of the storage file, before mapping into the root */
    size_t entry_size;  /* size of the family's entry struct */
    size_t name_offset; /* offset of its char *name member */

    /* Parses one line (len bytes, without the line feed, maybe holding NUL
     * bytes) into a zero-filled entry, its name taken from arena. 0 on
     * success; 1 when the line is damaged; -1 with errno when memory ran
     * out. */
    int (*parse)(const char *line, size_t len, void *entry, linearena *arena);

    /* Whether the entry can be stored: 0, or -1 with errno EINVAL. This and
     * format are NULL for a family that is only read (puts fail, EROFS). */
    int (*check)(const void *entry);

    /* The entry's line without the line feed, malloc()ed; NULL on ENOMEM. */
    char *(*format)(const void *entry);

    /* The entry's key, taken from arena; NULL on ENOMEM. When this is NULL
     * the name itself is the key. */
    const char *(*key)(const void *entry, linearena *arena);

    /* Orders entries for iteration and for placing new lines; NULL keeps the
     * file order and appends new entries at the end. */
    int (*compare)(const void *a, const void *b);
} linedb_family;

typedef struct linedb_table linedb_table;

/* The part of a family's handle that the engine works on. A family's handle
 * struct has a linedb as its first member. */
typedef struct linedb
{
    const linedb_family *family;
    char *path;
    char *lock_path;
    linedb_table *table;      /* the contents as last read or written */
    linedb_table *iter_table; /* the snapshot an iteration walks, or NULL */
    const void **iter_order;
    size_t iter_count;
    size_t iter_pos;
} linedb;

/* Allocates a zero-filled handle of handle_size bytes whose first member is a
 * linedb, and reads the family's file into it. A missing file reads as an
 * empty database. NULL with errno set on failure. */
void *linedb_open(const linedb_family *family, size_t handle_size);

/* Releases a handle from linedb_open; NULL is allowed. */
void linedb_close(linedb *db);

/* The entry with that key, owned by the handle, or NULL (errno ENOENT,
 * EINVAL for a NULL db or key, or ENOMEM when the lines before it could not
 * be parsed). */
const void *linedb_find(linedb *db, const char *key);

/* Starts an iteration over a snapshot of the entries: in the family's order,
 * else in file order. 0, or -1 with errno. */
int linedb_rewind(linedb *db);

/* Starts an iteration over the entries of the lines that start with prefix,
 * in file order, without parsing the other lines. Only for a family in which
 * a line without the prefix can never have the key of a line with it (the
 * audit settings: "group:" lines hold all the groups and only groups), so
 * that these entries are the same as a whole iteration's of that kind. 0,
 * or -1 with errno. */
int linedb_rewind_prefix(linedb *db, const char *prefix);

/* The next entry of the iteration (owned by the handle, valid until the
 * iteration ends), or NULL at the end (errno 0) or on error. Starts an
 * iteration when none is running. */
const void *linedb_next(linedb *db);

/* Ends the iteration and releases its snapshot. */
void linedb_end(linedb *db);

/* Stores the entry, replacing the entry of the same key. 0, or -1 with errno
 * (EINVAL for an entry the format cannot hold: nothing is changed). */
int linedb_put(linedb *db, const void *entry);

/* Removes every entry for which match(entry, context) is not 0. 0 when at
 * least one was removed; -1 with errno ENOENT when none matched (the file is
 * not rewritten), or with the errno of the failure, which is never ENOENT
 * (a lock or read that failed is no "nothing matched"). */
int linedb_remove(linedb *db, int (*match)(const void *entry, const void *context), const void *context);

/* A deep copy of an entry in one malloc()ed block, its name after it, for
 * handing to the caller; NULL on ENOMEM. */
void *linedb_copy_entry(const linedb_family *family, const void *entry);

/* Frees an entry from linedb_copy_entry(), or one built by a caller with
 * malloc() and a strdup()ed name, which is freed too. */
void linedb_free_entry(const linedb_family *family, void *entry);

/* The entry's name. */
const char *linedb_entry_name(const linedb_family *family, const void *entry);

#endif
