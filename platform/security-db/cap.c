/* Users' capabilities: lines "NAME:VELCOR:LINUX", both sets in hexadecimal
 * with "0x", the velcor set 32 bits, the Linux set 64 bits. */
#define _GNU_SOURCE
#include "velcor/cap.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <inttypes.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

/* Stores one capability entry per user name by plugging parse, check and format callbacks into the
   generic line database. A put goes through checkCap and formatCap, and the resulting line is
   parsed back with parseCap, so the handle holds what the next reader will see. Reads walk a
   snapshot and hand out copies. */
struct capdb
{
    /* Must stay the first member: linedb_open() returns the start of the block as the handle, and
       linedb_close() frees it through this address. */
    linedb db;
};

/* The entry layout is part of the interface. */
_Static_assert(sizeof(capent) == 24 && offsetof(capent, velcor_set) == 8 && offsetof(capent, linux_set) == 16,
               "capent layout");

static int parseCap(const char *line, size_t len, void *out, linearena *arena)
{
    capent *e = out;
    linefield f[3];
    uint64_t velcor;
    /* A positive result keeps the line as raw text without an entry, so a rewrite of the file
       preserves it; only a negative one aborts the load. */
    if (linefield_split(line, len, f, 3) != 0 || linefield_hex(f[1], UINT32_MAX, &velcor) != 0
        || linefield_hex(f[2], UINT64_MAX, &e->linux_set) != 0)
        return 1;
    e->velcor_set = (uint32_t)velcor;
    return linefield_name(f[0], arena, &e->name);
}

static int checkCap(const void *entry)
{
    if (!linefield_name_ok(((const capent *)entry)->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static char *formatCap(const void *entry)
{
    const capent *e = entry;
    char *line;
    /* Velcor set 10 and Linux set 255 for "ann" give "ann:0xa:0xff". The caller frees the text and
       takes NULL as ENOMEM. */
    return asprintf(&line, "%s:0x%" PRIx32 ":0x%" PRIx64, e->name, e->velcor_set, e->linux_set) < 0 ? NULL : line;
}

/* Without a key callback entries are keyed by name, and without compare new ones go at the end. */
static const linedb_family capFamily = {
    .path = "/var/lib/velcor/cap",
    .entry_size = sizeof(capent),
    .name_offset = offsetof(capent, name),
    .parse = parseCap,
    .check = checkCap,
    .format = formatCap,
};

static linedb *db(capdb_t *h)
{
    return h ? &h->db : NULL;
}

static int sameName(const void *entry, const void *name)
{
    return strcmp(((const capent *)entry)->name, name) == 0;
}

capdb_t *opencapdb_r(void)
{
    return linedb_open(&capFamily, sizeof(capdb_t));
}

int setcapent_r(capdb_t *h)
{
    return linedb_rewind(db(h));
}

capent *getcapent_r(capdb_t *h)
{
    const capent *e = linedb_next(db(h));
    return e ? linedb_copy_entry(&capFamily, e) : NULL;
}

int putcapent_r(capdb_t *h, const capent *entry)
{
    return linedb_put(db(h), entry);
}

int rmcapnam_r(capdb_t *h, const char *name)
{
    if (!linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    return linedb_remove(db(h), sameName, name);
}

void freecapent_r(capent *entry)
{
    linedb_free_entry(&capFamily, entry);
}

void endcapent_r(capdb_t *h)
{
    linedb_end(db(h));
}

void closecapdb_r(capdb_t *h)
{
    linedb_close(db(h));
}
