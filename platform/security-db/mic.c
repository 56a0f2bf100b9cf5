/* Users' maximum integrity levels: lines "NAME:ILEVEL", ILEVEL 0 to 255. */
#define _GNU_SOURCE
#include "velcor/mic.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* As with macdb in mac.c, db stays the first member so that the handle and its linedb share one
   address. */
struct micdb
{
    linedb db;
};

/* ilevel lies right behind an 8-byte name pointer, and padding fills the entry up to 16 bytes. */
_Static_assert(sizeof(micent) == 16 && offsetof(micent, ilevel) == 8, "micent layout");

/* "alice:63" gives level 63; "alice:256" and "alice:1:2" return 1, the first for its range and the
   second for its third field. A -1 from linefield_name() is passed on, so running out of memory is
   not taken for a damaged line. */
static int parseMic(const char *line, size_t len, void *out, linearena *arena)
{
    micent *e = out;
    linefield f[2];
    uint64_t ilevel;
    if (linefield_split(line, len, f, 2) != 0 || linefield_decimal(f[1], UINT8_MAX, &ilevel) != 0)
        return 1;
    e->ilevel = (uint8_t)ilevel;
    return linefield_name(f[0], arena, &e->name);
}

/* An entry named "a:b" would be written with three fields and be refused by parseMic() at the next
   read. */
static int checkMic(const void *entry)
{
    if (!linefield_name_ok(((const micent *)entry)->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static char *formatMic(const void *entry)
{
    const micent *e = entry;
    char *line;
    /* line is undefined after a failed asprintf(), so it must not be returned then. */
    return asprintf(&line, "%s:%u", e->name, (unsigned)e->ilevel) < 0 ? NULL : line;
}

static const linedb_family micFamily = {
    .path = "/var/lib/velcor/mic",
    .entry_size = sizeof(micent),
    .name_offset = offsetof(micent, name),
    .parse = parseMic,
    .check = checkMic,
    .format = formatMic,
};

/* A NULL handle reaches the library as NULL, without a member address being formed from it. */
static linedb *db(micdb_t *h)
{
    return h ? &h->db : NULL;
}

/* The entry comes first and the name second, the order in which linedb_remove() is given the
   function and its argument. */
static int sameName(const void *entry, const void *name)
{
    return strcmp(((const micent *)entry)->name, name) == 0;
}

micdb_t *openmicdb_r(void)
{
    return linedb_open(&micFamily, sizeof(micdb_t));
}

micent *getmicnam_r(micdb_t *h, const char *name)
{
    const micent *e = linedb_find(db(h), name);
    return e ? linedb_copy_entry(&micFamily, e) : NULL;
}

int putmicent_r(micdb_t *h, const micent *entry)
{
    return linedb_put(db(h), entry);
}

int rmmicnam_r(micdb_t *h, const char *name)
{
    if (!linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    return linedb_remove(db(h), sameName, name);
}

int setmicent_r(micdb_t *h)
{
    return linedb_rewind(db(h));
}

/* Each entry of the walk is handed out as a copy, which the caller releases with freemicent_r(). */
micent *getmicent_r(micdb_t *h)
{
    const micent *e = linedb_next(db(h));
    return e ? linedb_copy_entry(&micFamily, e) : NULL;
}

void endmicent_r(micdb_t *h)
{
    linedb_end(db(h));
}

void freemicent_r(micent *entry)
{
    linedb_free_entry(&micFamily, entry);
}

void closemicdb_r(micdb_t *h)
{
    linedb_close(db(h));
}
