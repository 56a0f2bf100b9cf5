/* Label levels: lines "LEVEL:NAME", LEVEL from 0 to 255. */
#define _GNU_SOURCE
#include "velcor/mic.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* Stores label levels keyed by their number, one visible entry for each level. The callbacks in
   levFamily turn lines into entries and back, while the generic line database handles the file,
   its lock and the snapshots. Ordering by level decides both where a new line is inserted and how
   an iteration runs. */
struct levdb
{
    linedb db;
};

_Static_assert(sizeof(levent) == 16 && offsetof(levent, level) == 8, "levent layout");

static int parseLev(const char *line, size_t len, void *out, linearena *arena)
{
    levent *e = out;
    linefield f[2];
    uint64_t level;
    if (linefield_split(line, len, f, 2) != 0 || linefield_decimal(f[0], UINT8_MAX, &level) != 0)
        return 1;
    /* Read into 64 bits first, then narrowed; UINT8_MAX is passed as the limit so that the cast
       loses nothing. */
    e->level = (uint8_t)level;
    return linefield_name(f[1], arena, &e->name);
}

static int checkLev(const void *entry)
{
    /* Only the name needs a check, as a uint8_t cannot hold a level out of range. */
    if (!linefield_name_ok(((const levent *)entry)->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static char *formatLev(const void *entry)
{
    const levent *e = entry;
    char *line;
    return asprintf(&line, "%u:%s", (unsigned)e->level, e->name) < 0 ? NULL : line;
}

static const char *keyLev(const void *entry, linearena *arena)
{
    return linefield_number(arena, ((const levent *)entry)->level);
}

static int compareLev(const void *a, const void *b)
{
    /* Both operands are 0 to 255, so the difference stays within -255 to 255 and cannot overflow. */
    return (int)((const levent *)a)->level - (int)((const levent *)b)->level;
}

static const linedb_family levFamily = {
    .path = "/var/lib/velcor/lev",
    .entry_size = sizeof(levent),
    .name_offset = offsetof(levent, name),
    .parse = parseLev,
    .check = checkLev,
    .format = formatLev,
    .key = keyLev,
    .compare = compareLev,
};

static linedb *db(levdb_t *h)
{
    /* A null handle becomes a null linedb, which the calls below answer with EINVAL, or ignore
       when ending or closing. */
    return h ? &h->db : NULL;
}

static int sameName(const void *entry, const void *name)
{
    return strcmp(((const levent *)entry)->name, name) == 0;
}

levdb_t *openlevdb_r(void)
{
    return linedb_open(&levFamily, sizeof(levdb_t));
}

int setlevent_r(levdb_t *h)
{
    return linedb_rewind(db(h));
}

levent *getlevent_r(levdb_t *h)
{
    const levent *e = linedb_next(db(h));
    /* The entry from linedb_next() lives in the table's arena, so the caller gets a copy that
       outlasts it. NULL with errno 0 is the end; ENOMEM means the copy failed. */
    return e ? linedb_copy_entry(&levFamily, e) : NULL;
}

int putlevent_r(levdb_t *h, const levent *entry)
{
    return linedb_put(db(h), entry);
}

int rmlevnam_r(levdb_t *h, const char *name)
{
    /* Checked before the lock is taken, and it keeps a null name from reaching strcmp() in
       sameName. */
    if (!linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    return linedb_remove(db(h), sameName, name);
}

void freelevent_r(levent *entry)
{
    linedb_free_entry(&levFamily, entry);
}

void endlevent_r(levdb_t *h)
{
    linedb_end(db(h));
}

void closelevdb_r(levdb_t *h)
{
    linedb_close(db(h));
}
