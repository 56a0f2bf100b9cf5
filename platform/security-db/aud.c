/* Audit settings: lines "KIND:NAME:SUCCESS:FAILURE", KIND one of "user",
 * "group", "default", the two masks in hexadecimal with "0x" (32 bits). */
#define _GNU_SOURCE
#include "velcor/aud.h"

#include "linedb.h"
#include "linefield.h"

#include <errno.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct auddb
{
    linedb db;
    int kind; /* the kind the running iteration gives; 0 for every kind */
};

/* The entry layout is part of the interface. */
_Static_assert(sizeof(audent) == 24 && offsetof(audent, name) == 8 && offsetof(audent, success_mask) == 16
                   && offsetof(audent, failure_mask) == 20,
               "audent layout");

/* Each kind's lines start with its word and a ':', which is also how an
 * iteration over one kind finds them without parsing the other lines. */
static const struct
{
    int kind;
    const char *word;
    const char *linePrefix;
} kindWords[] = {
    {AUD_KIND_USER, "user", "user:"},
    {AUD_KIND_GROUP, "group", "group:"},
    {AUD_KIND_DEFAULT, "default", "default:"},
};

static const char *wordOf(int kind)
{
    for (size_t i = 0; i < sizeof kindWords / sizeof *kindWords; ++i) {
        if (kindWords[i].kind == kind)
            return kindWords[i].word;
    }
    return NULL;
}

static const char *linePrefixOf(int kind)
{
    for (size_t i = 0; i < sizeof kindWords / sizeof *kindWords; ++i) {
        if (kindWords[i].kind == kind)
            return kindWords[i].linePrefix;
    }
    return NULL;
}

static int kindOf(linefield word)
{
    for (size_t i = 0; i < sizeof kindWords / sizeof *kindWords; ++i) {
        if (linefield_equals(word, kindWords[i].word))
            return kindWords[i].kind;
    }
    return 0;
}

static int parseAud(const char *line, size_t len, void *out, linearena *arena)
{
    audent *e = out;
    linefield f[4];
    uint64_t success, failure;
    if (linefield_split(line, len, f, 4) != 0 || (e->kind = kindOf(f[0])) == 0
        || linefield_hex(f[2], UINT32_MAX, &success) != 0 || linefield_hex(f[3], UINT32_MAX, &failure) != 0)
        return 1;
    e->success_mask = (uint32_t)success;
    e->failure_mask = (uint32_t)failure;
    return linefield_name(f[1], arena, &e->name);
}

static int checkAud(const void *entry)
{
    const audent *e = entry;
    if (!wordOf(e->kind) || !linefield_name_ok(e->name)) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static char *formatAud(const void *entry)
{
    const audent *e = entry;
    char *line;
    return asprintf(&line, "%s:%s:0x%x:0x%x", wordOf(e->kind), e->name, (unsigned)e->success_mask,
                    (unsigned)e->failure_mask)
                   < 0
               ? NULL
               : line;
}

/* Names cannot hold ':', so "KIND:NAME" is unambiguous. Put together by
 * hand: it is made for every line of the table when the table loads, and a
 * formatted print took a fifth of a user's update at 100,000 entries. */
static const char *makeKey(int kind, const char *name, linearena *arena)
{
    char digits[12];
    size_t count = 0;
    unsigned value = kind < 0 ? 0u - (unsigned)kind : (unsigned)kind;
    do {
        digits[count++] = (char)('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const size_t nameLength = strlen(name);
    char *key = linearena_alloc(arena, (kind < 0) + count + 1 + nameLength + 1);
    if (!key)
        return NULL;
    char *p = key;
    if (kind < 0)
        *p++ = '-';
    while (count > 0)
        *p++ = digits[--count];
    *p++ = ':';
    memcpy(p, name, nameLength + 1);
    return key;
}

static const char *keyAud(const void *entry, linearena *arena)
{
    const audent *e = entry;
    return makeKey(e->kind, e->name, arena);
}

static const linedb_family audFamily = {
    .path = "/var/lib/velcor/aud",
    .entry_size = sizeof(audent),
    .name_offset = offsetof(audent, name),
    .parse = parseAud,
    .check = checkAud,
    .format = formatAud,
    .key = keyAud,
};

static linedb *db(auddb_t *h)
{
    return h ? &h->db : NULL;
}

typedef struct
{
    int kind;
    const char *name;
} audKey;

static int sameKey(const void *entry, const void *context)
{
    const audent *e = entry;
    const audKey *k = context;
    return e->kind == k->kind && strcmp(e->name, k->name) == 0;
}

auddb_t *openauddb_r(void)
{
    return linedb_open(&audFamily, sizeof(auddb_t));
}

int setaudent_r(auddb_t *h, int kind)
{
    if (!wordOf(kind)) {
        errno = EINVAL;
        return -1;
    }
    /* A line of another kind never has this kind's key ("KIND:NAME"), so
     * the lines of the kind alone give its entries. */
    if (linedb_rewind_prefix(db(h), linePrefixOf(kind)) != 0)
        return -1;
    h->kind = kind;
    return 0;
}

audent *getaudent_r(auddb_t *h)
{
    if (!h) {
        errno = EINVAL;
        return NULL;
    }
    /* Without setaudent_r the iteration gives every kind. */
    if (!h->db.iter_order) {
        if (linedb_rewind(&h->db) != 0)
            return NULL;
        h->kind = 0;
    }
    const audent *e;
    while ((e = linedb_next(&h->db)) && h->kind != 0 && e->kind != h->kind)
        ;
    return e ? linedb_copy_entry(&audFamily, e) : NULL;
}

audent *getaudtype_r(auddb_t *h, int kind, const char *name)
{
    if (!h || !name) {
        errno = EINVAL;
        return NULL;
    }
    linearena scratch;
    linearena_init(&scratch);
    const char *key = makeKey(kind, name, &scratch);
    const audent *e = key ? linedb_find(&h->db, key) : NULL;
    const int saved = errno;
    linearena_release(&scratch);
    errno = saved;
    return e ? linedb_copy_entry(&audFamily, e) : NULL;
}

int putaudent_r(auddb_t *h, const audent *entry)
{
    return linedb_put(db(h), entry);
}

int rmaudtype_r(auddb_t *h, int kind, const char *name)
{
    if (!wordOf(kind) || !linefield_name_ok(name)) {
        errno = EINVAL;
        return -1;
    }
    const audKey key = {kind, name};
    return linedb_remove(db(h), sameKey, &key);
}

void freeaudent_r(audent *entry)
{
    linedb_free_entry(&audFamily, entry);
}

void endaudent_r(auddb_t *h)
{
    linedb_end(db(h));
}

void closeauddb_r(auddb_t *h)
{
    linedb_close(db(h));
}
