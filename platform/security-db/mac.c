/* Users' labels: lines "NAME:MINLEVEL:MINCATEGORIES:MAXLEVEL:MAXCATEGORIES",
 * levels in decimal (0 to 255), category sets in hexadecimal with "0x". */
#define _GNU_SOURCE
#include "velcor/mic.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <inttypes.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* openmacdb_r() takes the pointer that linedb_open() returns as a macdb_t, and db() hands &h->db
   back to the library. With db as the first member both are the same address, so it has to stay
   first. */
struct macdb
{
    linedb db;
};

/* The entry layouts are part of the interface. */
_Static_assert(sizeof(MacLabel) == 16 && offsetof(MacLabel, categories) == 8, "MacLabel layout");
/* 8 bytes for the name pointer and two labels of 16 bytes make 40. A change that moves a member
   stops the build here. */
_Static_assert(sizeof(macent) == 40 && offsetof(macent, min) == 8 && offsetof(macent, max) == 24, "macent layout");

static int parseLabel(linefield level, linefield categories, MacLabel *label)
{
    /* The level goes through a 64-bit local because linefield_decimal() writes a uint64_t; its
       limit of 255 means the narrowing below loses nothing. */
    uint64_t l;
    if (linefield_decimal(level, UINT8_MAX, &l) != 0 || linefield_hex(categories, UINT64_MAX, &label->categories) != 0)
        return -1;
    label->level = (uint8_t)l;
    return 0;
}

/* "alice:0:0x0:3:0xff" gives min level 0 without categories and max level 3 with categories 0xff.
   Any malformed field returns 1, and the name comes last, so a line with a bad label takes nothing
   from the arena. */
static int parseMac(const char *line, size_t len, void *out, linearena *arena)
{
    macent *e = out;
    linefield f[5];
    if (linefield_split(line, len, f, 5) != 0 || parseLabel(f[1], f[2], &e->min) != 0
        || parseLabel(f[3], f[4], &e->max) != 0)
        return 1;
    return linefield_name(f[0], arena, &e->name);
}

/* Keeps names out of the file that would not read back: "a:b" would make six fields, which
   parseMac() refuses. */
static int checkMac(const void *entry)
{
    if (!linefield_name_ok(((const macent *)entry)->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

/* The inverse of parseMac(), without a line end. asprintf() allocates the text; when it fails,
   line has no defined value, hence the explicit NULL. */
static char *formatMac(const void *entry)
{
    const macent *e = entry;
    char *line;
    return asprintf(&line, "%s:%u:0x%" PRIx64 ":%u:0x%" PRIx64, e->name, (unsigned)e->min.level, e->min.categories,
                    (unsigned)e->max.level, e->max.categories)
                   < 0
               ? NULL
               : line;
}

static const linedb_family macFamily = {
    .path = "/var/lib/velcor/mac",
    .entry_size = sizeof(macent),
    .name_offset = offsetof(macent, name),
    .parse = parseMac,
    .check = checkMac,
    .format = formatMac,
};

static linedb *db(macdb_t *h)
{
    return h ? &h->db : NULL;
}

static int sameName(const void *entry, const void *name)
{
    return strcmp(((const macent *)entry)->name, name) == 0;
}

macdb_t *openmacdb_r(void)
{
    return linedb_open(&macFamily, sizeof(macdb_t));
}

/* The caller gets a copy of the found entry, to be released with freemacent_r(). */
macent *getmacnam_r(macdb_t *h, const char *name)
{
    const macent *e = linedb_find(db(h), name);
    return e ? linedb_copy_entry(&macFamily, e) : NULL;
}

int putmacent_r(macdb_t *h, const macent *entry)
{
    return linedb_put(db(h), entry);
}

int rmmacnam_r(macdb_t *h, const char *name)
{
    /* Refusing a NULL name here also keeps it from the strcmp() in sameName(). */
    if (!linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    return linedb_remove(db(h), sameName, name);
}

int setmacent_r(macdb_t *h)
{
    return linedb_rewind(db(h));
}

macent *getmacent_r(macdb_t *h)
{
    const macent *e = linedb_next(db(h));
    return e ? linedb_copy_entry(&macFamily, e) : NULL;
}

void endmacent_r(macdb_t *h)
{
    linedb_end(db(h));
}

void freemacent_r(macent *entry)
{
    linedb_free_entry(&macFamily, entry);
}

void closemacdb_r(macdb_t *h)
{
    linedb_close(db(h));
}
