/* Label categories: lines "BIT:NAME", BIT from 0 to 63. */
#define _GNU_SOURCE
#include "velcor/mic.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Stores label categories keyed by bit number, kept in memory as a one-bit mask and in the file as
   a decimal bit. The callbacks in catFamily convert between the two, and the generic line database
   does the locking, rewriting and iterating. Since the key is the bit and not the name, a put on a
   used bit renames that category, and one name may stand on several bits. */
struct catdb
{
    linedb db;
};

/* The entry layouts are part of the interface. */
_Static_assert(sizeof(catent) == 16 && offsetof(catent, mask) == 8, "catent layout");

static unsigned bitOf(uint64_t mask)
{
    /* The builtin is undefined for 0; parseCat sets one bit and checkCat runs before formatCat, so
       no zero mask gets here. */
    return (unsigned)__builtin_ctzll(mask);
}

static int isOneBit(uint64_t mask)
{
    /* Clearing the lowest set bit must leave nothing: 8 & 7 is 0, but 12 & 11 is 8, so 12 is
       refused. */
    return mask != 0 && (mask & (mask - 1)) == 0;
}

static int parseCat(const char *line, size_t len, void *out, linearena *arena)
{
    catent *e = out;
    linefield f[2];
    uint64_t bit;
    if (linefield_split(line, len, f, 2) != 0 || linefield_decimal(f[0], 63, &bit) != 0)
        return 1;
    /* The limit of 63 keeps the shift within the 64-bit type; bit 5 gives mask 0x20. */
    e->mask = UINT64_C(1) << bit;
    return linefield_name(f[1], arena, &e->name);
}

static int checkCat(const void *entry)
{
    const catent *e = entry;
    if (!isOneBit(e->mask) || !linefield_name_ok(e->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static char *formatCat(const void *entry)
{
    const catent *e = entry;
    char *line;
    return asprintf(&line, "%u:%s", bitOf(e->mask), e->name) < 0 ? NULL : line;
}

static const char *keyCat(const void *entry, linearena *arena)
{
    return linefield_number(arena, bitOf(((const catent *)entry)->mask));
}

static int compareCat(const void *a, const void *b)
{
    const uint64_t x = ((const catent *)a)->mask;
    const uint64_t y = ((const catent *)b)->mask;
    /* A 64-bit difference may not fit an int, so only its sign is built. With single-bit masks
       this is also bit order. */
    return (x > y) - (x < y);
}

static const linedb_family catFamily = {
    .path = "/var/lib/velcor/cat",
    .entry_size = sizeof(catent),
    .name_offset = offsetof(catent, name),
    .parse = parseCat,
    .check = checkCat,
    .format = formatCat,
    .key = keyCat,
    .compare = compareCat,
};

static linedb *db(catdb_t *h)
{
    return h ? &h->db : NULL;
}

static int sameName(const void *entry, const void *name)
{
    return strcmp(((const catent *)entry)->name, name) == 0;
}

catdb_t *opencatdb_r(void)
{
    return linedb_open(&catFamily, sizeof(catdb_t));
}

int setcatent_r(catdb_t *h)
{
    return linedb_rewind(db(h));
}

catent *getcatent_r(catdb_t *h)
{
    const catent *e = linedb_next(db(h));
    return e ? linedb_copy_entry(&catFamily, e) : NULL;
}

int putcatent_r(catdb_t *h, const catent *entry)
{
    return linedb_put(db(h), entry);
}

int rmcatnam_r(catdb_t *h, const char *name)
{
    if (!linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    /* Removes each visible entry of this name, along with later lines that repeat its bit. */
    return linedb_remove(db(h), sameName, name);
}

void freecatent_r(catent *entry)
{
    linedb_free_entry(&catFamily, entry);
}

void endcatent_r(catdb_t *h)
{
    linedb_end(db(h));
}

void closecatdb_r(catdb_t *h)
{
    linedb_close(db(h));
}
