/* Label and integrity level texts.
 *
 * Category and level names come from the label database through its public
 * functions. Integrity level names and the highest integrity level come from
 * the integrity level table, a file only read here: lines "LEVEL:NAME"
 * (LEVEL 0 to 255) and at most one line "max:LEVEL". */
#define _GNU_SOURCE
#include "velcor/qim.h"

#include "velcor/mic.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Used when the table sets no highest level. */
static const int defaultMaxIlevel = 63;

typedef struct ilevent
{
    char *name; /* the level's name; "max" for the highest-level line */
    int level;
    int isMax;
} ilevent;

typedef struct ilevdb
{
    linedb db;
} ilevdb;

static int parseIlev(const char *line, size_t len, void *out, linearena *arena)
{
    ilevent *e = out;
    linefield f[2];
    uint64_t level;
    if (linefield_split(line, len, f, 2) != 0)
        return 1;
    e->isMax = linefield_equals(f[0], "max");
    if (e->isMax) {
        if (linefield_decimal(f[1], UINT8_MAX, &level) != 0)
            return 1;
        e->level = (int)level;
        return linefield_name(f[0], arena, &e->name);
    }
    if (linefield_decimal(f[0], UINT8_MAX, &level) != 0)
        return 1;
    e->level = (int)level;
    return linefield_name(f[1], arena, &e->name);
}

static const char *keyIlev(const void *entry, linearena *arena)
{
    const ilevent *e = entry;
    if (e->isMax)
        return linearena_strndup(arena, "max", 3);
    return linefield_number(arena, (uint64_t)e->level);
}

static const linedb_family ilevFamily = {
    .path = "/var/lib/velcor/ilev",
    .entry_size = sizeof(ilevent),
    .name_offset = offsetof(ilevent, name),
    .parse = parseIlev,
    .key = keyIlev,
};

/* The highest level, or -1 with errno when the table could not be read. */
static int maxIlevel(ilevdb *h)
{
    const ilevent *e = linedb_find(&h->db, "max");
    if (e)
        return e->level;
    return errno == ENOENT ? defaultMaxIlevel : -1;
}

int qim_get_max_ilev(void)
{
    ilevdb *h = linedb_open(&ilevFamily, sizeof *h);
    if (!h)
        return -1;
    const int max = maxIlevel(h);
    const int saved = errno;
    linedb_close(&h->db);
    errno = saved;
    return max;
}

char *qim_ilev_get_text(int ilevel, int flags)
{
    (void)flags;
    ilevdb *h = linedb_open(&ilevFamily, sizeof *h);
    if (!h)
        return NULL;
    char *text = NULL;
    const int max = maxIlevel(h);
    if (max >= 0 && (ilevel < 0 || ilevel > max)) {
        errno = ENOENT;
    } else if (max >= 0) {
        char key[16];
        snprintf(key, sizeof key, "%d", ilevel);
        const ilevent *e = linedb_find(&h->db, key);
        if (e) {
            if (!(text = strdup(e->name)))
                errno = ENOMEM;
        } else if (errno == ENOENT) {
            /* A level without a name is known by its number. */
            if (asprintf(&text, "%d", ilevel) < 0) {
                text = NULL;
                errno = ENOMEM;
            }
        }
    }
    const int saved = errno;
    linedb_close(&h->db);
    errno = saved;
    return text;
}

char *qim_cat_get_text(uint64_t mask, int flags)
{
    (void)flags;
    if (mask == 0 || (mask & (mask - 1)) != 0) {
        errno = EINVAL;
        return NULL;
    }
    catdb_t *h = opencatdb_r();
    if (!h)
        return NULL;
    char *text = NULL;
    int error = ENOENT;
    if (setcatent_r(h) != 0) {
        error = errno;
    } else {
        catent *e;
        int found = 0;
        while (!found && (e = getcatent_r(h))) {
            /* The entry's name lives in the entry's block: the text is a
             * copy of its own. */
            if (e->mask == mask) {
                found = 1;
                text = strdup(e->name);
            }
            freecatent_r(e);
        }
        if (found && !text)
            error = ENOMEM;
        else if (!found && errno != 0)
            error = errno;
        endcatent_r(h);
    }
    closecatdb_r(h);
    if (!text)
        errno = error;
    return text;
}

char *qim_lev_get_text(uint8_t level, int flags)
{
    (void)flags;
    levdb_t *h = openlevdb_r();
    if (!h)
        return NULL;
    char *text = NULL;
    int error = ENOENT;
    if (setlevent_r(h) != 0) {
        error = errno;
    } else {
        levent *e;
        int found = 0;
        while (!found && (e = getlevent_r(h))) {
            /* The entry's name lives in the entry's block: the text is a
             * copy of its own. */
            if (e->level == level) {
                found = 1;
                text = strdup(e->name);
            }
            freelevent_r(e);
        }
        if (found && !text)
            error = ENOMEM;
        else if (!found && errno != 0)
            error = errno;
        endlevent_r(h);
    }
    closelevdb_r(h);
    if (!text)
        errno = error;
    return text;
}
