#define _GNU_SOURCE
#include "linedb.h"

#include "filerewrite.h"
#include "sysroot.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* New storage files are readable by everyone, like the account files. */
static const mode_t newFileMode = 0644;
static const mode_t newDirectoryMode = 0755;

/* One line of the file. A line that does not parse has entry == NULL; a
 * line that repeats the key of an earlier one is shadowed: it has its entry,
 * but no reader sees it. What a record points to lives in its table's text
 * or arena. */
typedef struct record
{
    const char *raw; /* the line's bytes, without the line feed */
    size_t len;
    void *entry;
    const char *key; /* NULL when the family keys by name */
    int shadowed;
} record;

/* A slot of the hash index. It holds what a lookup needs, so that a probe
 * touches no record and a hit touches only the key and the entry. */
typedef struct slot
{
    uint64_t hash;
    const char *key; /* NULL for a free slot */
    void *entry;
} slot;

/* A table is parsed lazily, in file order: the records are the lines before
 * text + parsed (as read, or as changed by a put), the lines from there on
 * are still only text. A lookup parses only as far as its key, so that a
 * handle opened for one entry near the top of a long file does not parse
 * the rest; an iteration, a remove and a put of a new key parse it all. */
struct linedb_table
{
    char *text; /* the file's contents, which read records point into */
    size_t length;
    size_t parsed;   /* where the lines not yet parsed start */
    linearena arena; /* the entries, names, keys and lines put since */
    record *records;
    size_t count;
    size_t capacity;
    slot *slots;      /* open addressing, at most half full */
    size_t slotCount; /* a power of two, or 0 */
    size_t slotsUsed;
    size_t refs; /* the handles, iterations and the shared slot holding it (sharedLock) */
};

static const size_t notFound = SIZE_MAX;

/* ---- entries ---- */

const char *linedb_entry_name(const linedb_family *family, const void *entry)
{
    const char *name;
    memcpy(&name, (const char *)entry + family->name_offset, sizeof name);
    return name;
}

static void setEntryName(const linedb_family *family, void *entry, char *name)
{
    memcpy((char *)entry + family->name_offset, &name, sizeof name);
}

/* Where linedb_copy_entry() puts the name: right after the entry, in the
 * same block. A name the caller strdup()ed is a block of its own, which the
 * C library's allocator (a header before each block) never starts right at
 * the end of the entry's. */
static char *inlineName(const linedb_family *family, const void *entry)
{
    return (char *)entry + family->entry_size;
}

void linedb_free_entry(const linedb_family *family, void *entry)
{
    if (!entry)
        return;
    char *name = (char *)linedb_entry_name(family, entry);
    if (name != inlineName(family, entry))
        free(name);
    free(entry);
}

void *linedb_copy_entry(const linedb_family *family, const void *entry)
{
    /* The entry and its name in one block: a list read copies every entry,
     * and a second block for each name was a third of the copy's cost. */
    const char *name = linedb_entry_name(family, entry);
    const size_t nameSize = name ? strlen(name) + 1 : 0;
    void *copy = malloc(family->entry_size + nameSize);
    if (!copy) {
        errno = ENOMEM;
        return NULL;
    }
    memcpy(copy, entry, family->entry_size);
    char *nameCopy = NULL;
    if (name) {
        nameCopy = inlineName(family, copy);
        memcpy(nameCopy, name, nameSize);
    }
    setEntryName(family, copy, nameCopy);
    return copy;
}

static const char *recordKey(const linedb_family *family, const record *r)
{
    return r->key ? r->key : linedb_entry_name(family, r->entry);
}

/* Whether readers see the record's entry. */
static int isVisible(const record *r)
{
    return r->entry && !r->shadowed;
}

/* Parses one line into r, taking its entry from arena. 0, or -1 with errno
 * when memory ran out. */
static int parseRecord(const linedb_family *family, const char *line, size_t len, record *r, linearena *arena)
{
    memset(r, 0, sizeof *r);
    r->raw = line;
    r->len = len;
    if (len == 0 || line[0] == '#')
        return 0;
    void *entry = linearena_alloc(arena, family->entry_size);
    if (!entry)
        return -1;
    memset(entry, 0, family->entry_size);
    const int parsed = family->parse(line, len, entry, arena);
    if (parsed != 0)
        return parsed < 0 ? -1 : 0;
    if (family->key && !(r->key = family->key(entry, arena)))
        return -1;
    r->entry = entry;
    return 0;
}

/* ---- tables ---- */

static linedb_table *newTable(void)
{
    linedb_table *t = calloc(1, sizeof *t);
    if (!t) {
        errno = ENOMEM;
        return NULL;
    }
    linearena_init(&t->arena);
    t->refs = 1;
    return t;
}

static void freeTable(linedb_table *t)
{
    if (!t)
        return;
    linearena_release(&t->arena);
    free(t->records);
    free(t->slots);
    free(t->text);
    free(t);
}

static int isParsed(const linedb_table *t)
{
    return t->parsed == t->length;
}

/* ---- tables shared between handles ----
 *
 * A command that reads one entry after another (an export: each person's
 * audit settings, capabilities and label) opens a handle for each, and
 * each open read the whole file and parsed it as far as the entry: every
 * person cost a read of all of them. A file that has not changed since it
 * settled is therefore read once: its second open parses it whole and
 * keeps that table, and later opens of the same file share it. A fully
 * parsed table is only read (lookups, iterations); a change reads the file
 * anew under the lock, as always, and the changed file is another file.
 *
 * The same file is the same device, inode, size, modification and change
 * time. A write changes the change time to the time of the write (the
 * system's clock, in its granularity), so a file whose change time was
 * well before the time it was read, and is the same now, has not been
 * written since. A file changed shortly before it was read could be
 * written again within the same tick of the file system's clock and look
 * the same: it is never shared until it has settled. */
static const time_t settleSeconds = 2;

static int parseAll(const linedb_family *family, linedb_table *t);

typedef struct sharedSlot
{
    const linedb_family *family;
    char *path;
    struct stat st;      /* the file as last read */
    linedb_table *table; /* its whole table, or NULL until the second open */
} sharedSlot;

enum { sharedSlotCount = 16 };
static pthread_mutex_t sharedLock = PTHREAD_MUTEX_INITIALIZER;
static sharedSlot sharedSlots[sharedSlotCount];

/* Drops a reference; the last one frees the table. */
static void releaseTable(linedb_table *t)
{
    if (!t)
        return;
    pthread_mutex_lock(&sharedLock);
    const size_t left = --t->refs;
    pthread_mutex_unlock(&sharedLock);
    if (left == 0)
        freeTable(t);
}

static int sameFile(const struct stat *a, const struct stat *b)
{
    return a->st_dev == b->st_dev && a->st_ino == b->st_ino && a->st_size == b->st_size
           && a->st_mtim.tv_sec == b->st_mtim.tv_sec && a->st_mtim.tv_nsec == b->st_mtim.tv_nsec
           && a->st_ctim.tv_sec == b->st_ctim.tv_sec && a->st_ctim.tv_nsec == b->st_ctim.tv_nsec;
}

/* Whether the file read as st had settled by the time it was read
 * (readAt). */
static int settled(const struct stat *st, const struct timespec *readAt)
{
    return st->st_ctim.tv_sec + settleSeconds < readAt->tv_sec && st->st_mtim.tv_sec + settleSeconds < readAt->tv_sec;
}

/* The slot of the file, or a free one (path NULL), or NULL when all are
 * taken by other files; under sharedLock. */
static sharedSlot *slotOf(const linedb_family *family, const char *path)
{
    sharedSlot *free = NULL;
    for (size_t i = 0; i < sharedSlotCount; ++i) {
        sharedSlot *slot = &sharedSlots[i];
        if (slot->path && slot->family == family && strcmp(slot->path, path) == 0)
            return slot;
        if (!slot->path && !free)
            free = slot;
    }
    return free;
}

/* The shared table of the file at path if it is the file st describes;
 * with a reference taken for the caller. */
static linedb_table *sharedTable(const linedb_family *family, const char *path, const struct stat *st)
{
    linedb_table *t = NULL;
    pthread_mutex_lock(&sharedLock);
    sharedSlot *slot = slotOf(family, path);
    if (slot && slot->path && slot->table && sameFile(&slot->st, st)) {
        t = slot->table;
        ++t->refs;
    }
    pthread_mutex_unlock(&sharedLock);
    return t;
}

/* Notes that t was just read from the settled file st at path: on the
 * second read of the same file, parses t whole and shares it. Nothing
 * fails here: a table that cannot be shared is used by its handle alone. */
static void offerTable(const linedb_family *family, const char *path, const struct stat *st, linedb_table *t)
{
    pthread_mutex_lock(&sharedLock);
    sharedSlot *slot = slotOf(family, path);
    int share = 0;
    if (slot && slot->path && sameFile(&slot->st, st)) {
        share = 1;
    } else if (slot) {
        char *copy = slot->path ? slot->path : strdup(path);
        if (copy) {
            slot->family = family;
            slot->path = copy;
            slot->st = *st;
            linedb_table *old = slot->table;
            slot->table = NULL;
            if (old && --old->refs == 0) {
                pthread_mutex_unlock(&sharedLock);
                freeTable(old);
                return;
            }
        }
    }
    pthread_mutex_unlock(&sharedLock);
    if (!share || parseAll(family, t) != 0 || !isParsed(t))
        return;
    /* Unless another thread shared its table of the file meanwhile, or
     * read a newer one. */
    pthread_mutex_lock(&sharedLock);
    slot = slotOf(family, path);
    if (slot && slot->path && sameFile(&slot->st, st) && !slot->table) {
        slot->table = t;
        ++t->refs;
    }
    pthread_mutex_unlock(&sharedLock);
}

/* The end of the line that starts at start: its line feed, or the end of
 * the text. */
static size_t lineEnd(const char *text, size_t length, size_t start)
{
    const char *lineFeed = memchr(text + start, '\n', length - start);
    return lineFeed ? (size_t)(lineFeed - text) : length;
}

static int reserveRecords(linedb_table *t, size_t wanted)
{
    if (wanted <= t->capacity)
        return 0;
    size_t capacity = t->capacity ? t->capacity : 16;
    while (capacity < wanted)
        capacity *= 2;
    record *grown = realloc(t->records, capacity * sizeof *grown);
    if (!grown) {
        errno = ENOMEM;
        return -1;
    }
    t->records = grown;
    t->capacity = capacity;
    return 0;
}

/* FNV-1a: short keys, no need for anything stronger. */
static uint64_t hashKey(const char *key)
{
    uint64_t h = UINT64_C(14695981039346656037);
    for (const unsigned char *p = (const unsigned char *)key; *p; ++p) {
        h ^= *p;
        h *= UINT64_C(1099511628211);
    }
    return h;
}

/* The slot holding key, or the free slot where it would go. There is
 * always a free slot: the index is at most half full. */
static slot *probe(const linedb_table *t, const char *key, uint64_t hash)
{
    const size_t mask = t->slotCount - 1;
    for (size_t i = (size_t)hash & mask;; i = (i + 1) & mask) {
        slot *s = &t->slots[i];
        if (!s->key || (s->hash == hash && strcmp(s->key, key) == 0))
            return s;
    }
}

/* Makes room in the index for wanted keys, keeping those it holds. */
static int reserveSlots(linedb_table *t, size_t wanted)
{
    if (wanted <= t->slotCount / 2)
        return 0;
    size_t slotCount = t->slotCount ? t->slotCount : 16;
    while (wanted > slotCount / 2)
        slotCount *= 2;
    slot *slots = calloc(slotCount, sizeof *slots);
    if (!slots) {
        errno = ENOMEM;
        return -1;
    }
    slot *const old = t->slots;
    const size_t oldCount = t->slotCount;
    t->slots = slots;
    t->slotCount = slotCount;
    for (size_t i = 0; i < oldCount; ++i) {
        if (old[i].key)
            *probe(t, old[i].key, old[i].hash) = old[i];
    }
    free(old);
    return 0;
}

/* Puts a parsed record into the index, or marks it shadowed when an earlier
 * line has its key. The index must have room for one more key. Gives the
 * record's slot, or NULL when the record is no visible entry. */
static slot *indexHashedRecord(linedb_table *t, record *r, const char *key, uint64_t hash)
{
    slot *s = probe(t, key, hash);
    if (s->key) {
        r->shadowed = 1;
        return NULL;
    }
    s->hash = hash;
    s->key = key;
    s->entry = r->entry;
    ++t->slotsUsed;
    return s;
}

static slot *indexRecord(const linedb_family *family, linedb_table *t, record *r)
{
    r->shadowed = 0;
    if (!r->entry)
        return NULL;
    const char *key = recordKey(family, r);
    return indexHashedRecord(t, r, key, hashKey(key));
}

/* indexRecord() for the records from first on, in order; the index must
 * have room for them. Their slots lie all over the index, which for a long
 * table is far larger than the processor's cache: the slot of a record some
 * places ahead is asked for early, so that the waits for memory overlap
 * (a load of 100,000 entries spent a tenth of its time in these waits). */
static void indexRecords(const linedb_family *family, linedb_table *t, size_t first)
{
    enum { ahead = 16 };
    uint64_t hashes[ahead];
    const size_t mask = t->slotCount - 1;
    for (size_t i = first; i < t->count + ahead; ++i) {
        /* The record whose slot was asked for ahead places before, then
         * the next one's slot asked for in its place. */
        if (i >= first + ahead) {
            record *r = &t->records[i - ahead];
            if (r->entry)
                indexHashedRecord(t, r, recordKey(family, r), hashes[(i - ahead) % ahead]);
        }
        if (i < t->count) {
            record *next = &t->records[i];
            next->shadowed = 0;
            if (next->entry) {
                const uint64_t hash = hashKey(recordKey(family, next));
                hashes[i % ahead] = hash;
                __builtin_prefetch(&t->slots[(size_t)hash & mask], 1);
            }
        }
    }
}

/* Rebuilds the index from the records, after some were dropped. A line
 * whose key repeats an earlier line's is shadowed, so every key has one
 * entry and the first one wins. */
static int indexTable(const linedb_family *family, linedb_table *t)
{
    free(t->slots);
    t->slots = NULL;
    t->slotCount = 0;
    t->slotsUsed = 0;
    if (reserveSlots(t, t->count) != 0)
        return -1;
    indexRecords(family, t, 0);
    return 0;
}

/* Parses the next line into a new record, not indexed yet; the table must
 * have room for it. 0, or -1 with errno when memory ran out; the table is
 * then as it was, apart from arena space. */
static int parseLine(const linedb_family *family, linedb_table *t)
{
    const size_t start = t->parsed;
    const size_t end = lineEnd(t->text, t->length, start);
    if (parseRecord(family, t->text + start, end - start, &t->records[t->count], &t->arena) != 0)
        return -1;
    ++t->count;
    t->parsed = end < t->length ? end + 1 : end;
    return 0;
}

/* Parses and indexes the next line. *added is its slot when it is a
 * visible entry, else NULL. 0, or -1 with errno as parseLine(). */
static int parseNextLine(const linedb_family *family, linedb_table *t, slot **added)
{
    *added = NULL;
    if (reserveRecords(t, t->count + 1) != 0 || reserveSlots(t, t->slotsUsed + 1) != 0 || parseLine(family, t) != 0)
        return -1;
    *added = indexRecord(family, t, &t->records[t->count - 1]);
    return 0;
}

/* Parses what is left of the table. 0, or -1 with errno. */
static int parseAll(const linedb_family *family, linedb_table *t)
{
    if (isParsed(t))
        return 0;
    /* Room for every line left at once, rather than growing step by step. */
    size_t lines = 0;
    for (size_t at = t->parsed; at < t->length; ++lines)
        at = lineEnd(t->text, t->length, at) + 1;
    if (reserveRecords(t, t->count + lines) != 0 || reserveSlots(t, t->slotsUsed + lines) != 0)
        return -1;
    /* The lines parsed first and indexed after, in one pass (see
     * indexRecords()). When a line fails, those parsed before it are
     * indexed all the same, so that the table stays whole. */
    const size_t first = t->count;
    int result = 0;
    while (result == 0 && !isParsed(t))
        result = parseLine(family, t);
    indexRecords(family, t, first);
    return result;
}

/* Finds the entry of key, parsing lines until it turns up or the text
 * ends. *found is its slot or NULL. 0, or -1 with errno. */
static int findEntry(const linedb_family *family, linedb_table *t, const char *key, slot **found)
{
    *found = NULL;
    const uint64_t hash = hashKey(key);
    if (t->slotCount != 0) {
        slot *s = probe(t, key, hash);
        if (s->key) {
            *found = s;
            return 0;
        }
    }
    while (!isParsed(t)) {
        slot *added;
        if (parseNextLine(family, t, &added) != 0)
            return -1;
        if (added && added->hash == hash && strcmp(added->key, key) == 0) {
            *found = added;
            return 0;
        }
    }
    return 0;
}

/* The index of the record holding entry, or notFound. */
static size_t recordOf(const linedb_table *t, const void *entry)
{
    for (size_t i = 0; i < t->count; ++i) {
        if (t->records[i].entry == entry)
            return i;
    }
    return notFound;
}

/* Reads the whole file; a missing file gives no bytes. A read that did not
 * see the whole file fails: a change would write the part back as all.
 * *st is the file read, all zero when there is none or it cannot be told
 * (it changed while it was read). */
static int readFile(const char *path, char **text, size_t *length, struct stat *st)
{
    struct stat before;
    memset(st, 0, sizeof *st);
    const int known = stat(path, &before) == 0;
    if (tesk_read_whole(path, text, length) != 0)
        return errno == ENOENT ? 0 : -1;
    if (known && stat(path, st) == 0 && !sameFile(&before, st))
        memset(st, 0, sizeof *st);
    return 0;
}

/* A table of the file's current contents, nothing parsed yet; *st as
 * readFile() gives it. */
static int readFileTable(const linedb *db, linedb_table **out, struct stat *st)
{
    linedb_table *t = newTable();
    if (!t)
        return -1;
    if (readFile(db->path, &t->text, &t->length, st) != 0) {
        const int saved = errno;
        freeTable(t);
        errno = saved;
        return -1;
    }
    *out = t;
    return 0;
}

static int readTable(const linedb *db, linedb_table **out)
{
    struct stat st;
    return readFileTable(db, out, &st);
}

/* Writes the records, then the lines not parsed as they are; every line
 * ends with a line feed. */
static int writeTable(const linedb *db, const linedb_table *t)
{
    /* A missing file was read as no text at all (a null pointer). */
    const char *const rest = t->text ? t->text + t->parsed : NULL;
    const size_t restLength = t->length - t->parsed;
    const int restNeedsLineFeed = restLength > 0 && rest[restLength - 1] != '\n';
    size_t total = restLength + (size_t)restNeedsLineFeed;
    for (size_t i = 0; i < t->count; ++i)
        total += t->records[i].len + 1;
    char *buffer = malloc(total ? total : 1);
    if (!buffer) {
        errno = ENOMEM;
        return -1;
    }
    char *p = buffer;
    for (size_t i = 0; i < t->count; ++i) {
        memcpy(p, t->records[i].raw, t->records[i].len);
        p += t->records[i].len;
        *p++ = '\n';
    }
    if (restLength > 0)
        memcpy(p, rest, restLength);
    if (restNeedsLineFeed)
        p[restLength] = '\n';
    const int result = tesk_replace_file(db->path, buffer, total, newFileMode);
    const int saved = errno;
    free(buffer);
    errno = saved;
    return result;
}

/* ---- locking ---- */

/* Creates the missing directories above path, so that the first change of a
 * fresh system root works. */
static int makeParents(const char *path)
{
    char *dir = strdup(path);
    if (!dir) {
        errno = ENOMEM;
        return -1;
    }
    char *slash = strrchr(dir, '/');
    if (slash)
        *slash = '\0';
    for (char *p = dir + 1;; ++p) {
        const char c = *p;
        if (c != '/' && c != '\0')
            continue;
        *p = '\0';
        if (mkdir(dir, newDirectoryMode) != 0 && errno != EEXIST) {
            const int saved = errno;
            free(dir);
            errno = saved;
            return -1;
        }
        *p = c;
        if (c == '\0')
            break;
    }
    free(dir);
    return 0;
}

/* Takes the storage's lock. A failure never reports ENOENT: a remove
 * answers ENOENT for "no such entry", and a caller that reads it so would
 * take a removal that could not even look at the file for one that found
 * nothing to do (a revocation reported done). */
static int lockStorage(const linedb *db)
{
    int fd = tesk_lock(db->lock_path);
    if (fd < 0 && errno == ENOENT && makeParents(db->lock_path) == 0)
        fd = tesk_lock(db->lock_path);
    if (fd < 0 && errno == ENOENT)
        errno = ENOLCK;
    return fd;
}

/* Makes fresh the handle's contents. An iteration keeps the snapshot it
 * started on. */
static void adoptTable(linedb *db, linedb_table *fresh)
{
    if (db->table != db->iter_table)
        releaseTable(db->table);
    db->table = fresh;
}

/* Writes fresh, unlocks and, on success, adopts it; releases it otherwise. */
static int commitTable(linedb *db, linedb_table *fresh, int lockFd)
{
    const int result = writeTable(db, fresh);
    const int saved = errno;
    tesk_unlock(lockFd);
    if (result == 0)
        adoptTable(db, fresh);
    else
        freeTable(fresh);
    errno = saved;
    return result;
}

/* ---- handles ---- */

void *linedb_open(const linedb_family *family, size_t handle_size)
{
    linedb *db = calloc(1, handle_size);
    if (!db) {
        errno = ENOMEM;
        return NULL;
    }
    db->family = family;
    db->path = tesk_sysroot_path(family->path);
    if (db->path && asprintf(&db->lock_path, "%s.lock", db->path) < 0)
        db->lock_path = NULL;
    if (!db->path || !db->lock_path) {
        linedb_close(db);
        errno = ENOMEM;
        return NULL;
    }
    struct stat st;
    if (stat(db->path, &st) == 0 && (db->table = sharedTable(family, db->path, &st)))
        return db;
    struct timespec readAt;
    clock_gettime(CLOCK_REALTIME, &readAt);
    if (readFileTable(db, &db->table, &st) != 0) {
        const int saved = errno;
        linedb_close(db);
        errno = saved;
        return NULL;
    }
    if (st.st_ino != 0 && settled(&st, &readAt))
        offerTable(family, db->path, &st, db->table);
    return db;
}

void linedb_close(linedb *db)
{
    if (!db)
        return;
    linedb_end(db);
    releaseTable(db->table);
    free(db->path);
    free(db->lock_path);
    free(db);
}

const void *linedb_find(linedb *db, const char *key)
{
    if (!db || !key) {
        errno = EINVAL;
        return NULL;
    }
    slot *s;
    if (findEntry(db->family, db->table, key, &s) != 0)
        return NULL;
    if (!s) {
        errno = ENOENT;
        return NULL;
    }
    return s->entry;
}

static int compareEntries(const void *a, const void *b, void *family)
{
    const linedb_family *f = family;
    return f->compare(*(const void *const *)a, *(const void *const *)b);
}

/* Starts an iteration over the visible entries of t, which it keeps. */
static int startIteration(linedb *db, linedb_table *t)
{
    const void **order = malloc((t->count ? t->count : 1) * sizeof *order);
    if (!order) {
        errno = ENOMEM;
        return -1;
    }
    size_t n = 0;
    for (size_t i = 0; i < t->count; ++i) {
        if (isVisible(&t->records[i]))
            order[n++] = t->records[i].entry;
    }
    if (db->family->compare)
        qsort_r(order, n, sizeof *order, compareEntries, (void *)db->family);
    db->iter_table = t;
    db->iter_order = order;
    db->iter_count = n;
    db->iter_pos = 0;
    return 0;
}

int linedb_rewind(linedb *db)
{
    if (!db) {
        errno = EINVAL;
        return -1;
    }
    linedb_end(db);
    if (parseAll(db->family, db->table) != 0)
        return -1;
    return startIteration(db, db->table);
}

/* Parses a line into a new record of an iteration's table, not indexed
 * yet. The table must have room for it. */
static int addViewLine(const linedb_family *family, linedb_table *view, const char *line, size_t len)
{
    record *r = &view->records[view->count];
    if (parseRecord(family, line, len, r, &view->arena) != 0)
        return -1;
    /* The table is never written: it keeps no lines, so that it outlives
     * the text they are in. */
    r->raw = NULL;
    r->len = 0;
    ++view->count;
    return 0;
}

/* Whether the line of len bytes starts with prefix (not empty). The first
 * byte tells most other lines apart without a call. */
static int startsWith(const char *line, size_t len, const char *prefix, size_t prefixLength)
{
    return len >= prefixLength && line[0] == prefix[0] && memcmp(line, prefix, prefixLength) == 0;
}

/* A table of the entries of the lines of t that start with prefix, for an
 * iteration alone. t must hold its text as read. */
static int prefixTable(const linedb_family *family, const linedb_table *t, const char *prefix, linedb_table **out)
{
    linedb_table *view = newTable();
    if (!view)
        return -1;
    const size_t prefixLength = strlen(prefix);
    /* Room for all the lines at once: grown step by step, the index was
     * rebuilt seventeen times for 100,000 lines, and its earlier sizes
     * were as much memory again as the last one. */
    size_t lines = 0;
    for (size_t start = 0; start < t->length;) {
        const size_t end = lineEnd(t->text, t->length, start);
        lines += startsWith(t->text + start, end - start, prefix, prefixLength);
        start = end + 1;
    }
    if (reserveRecords(view, lines) != 0 || reserveSlots(view, lines) != 0) {
        const int saved = errno;
        freeTable(view);
        errno = saved;
        return -1;
    }
    for (size_t start = 0; start < t->length;) {
        const size_t end = lineEnd(t->text, t->length, start);
        const char *line = t->text + start;
        const size_t len = end - start;
        start = end + 1;
        if (!startsWith(line, len, prefix, prefixLength))
            continue;
        if (addViewLine(family, view, line, len) != 0) {
            const int saved = errno;
            freeTable(view);
            errno = saved;
            return -1;
        }
    }
    indexRecords(family, view, 0);
    *out = view;
    return 0;
}

int linedb_rewind_prefix(linedb *db, const char *prefix)
{
    if (!db || !prefix) {
        errno = EINVAL;
        return -1;
    }
    linedb_end(db);
    /* Only a table as read, with nothing parsed or changed, is all text. */
    if (!*prefix || db->table->count != 0 || db->table->parsed != 0)
        return linedb_rewind(db);
    linedb_table *view;
    if (prefixTable(db->family, db->table, prefix, &view) != 0)
        return -1;
    if (startIteration(db, view) != 0) {
        const int saved = errno;
        freeTable(view);
        errno = saved;
        return -1;
    }
    return 0;
}

const void *linedb_next(linedb *db)
{
    if (!db) {
        errno = EINVAL;
        return NULL;
    }
    if (!db->iter_order && linedb_rewind(db) != 0)
        return NULL;
    if (db->iter_pos == db->iter_count) {
        errno = 0;
        return NULL;
    }
    return db->iter_order[db->iter_pos++];
}

void linedb_end(linedb *db)
{
    if (!db)
        return;
    free(db->iter_order);
    db->iter_order = NULL;
    db->iter_count = 0;
    db->iter_pos = 0;
    if (db->iter_table != db->table)
        releaseTable(db->iter_table);
    db->iter_table = NULL;
}

/* ---- changes ---- */

/* Builds the record a put stores, its line and entry taken from arena. The
 * stored entry is parsed back from the formatted line, so that what the
 * handle holds is exactly what the next reader will read (reserved bytes
 * zero, values as stored). */
static int recordFromEntry(const linedb_family *family, const void *entry, record *r, linearena *arena)
{
    memset(r, 0, sizeof *r);
    if (family->check(entry) != 0)
        return -1;
    char *formatted = family->format(entry);
    if (!formatted) {
        errno = ENOMEM;
        return -1;
    }
    const size_t len = strlen(formatted);
    char *line = linearena_strndup(arena, formatted, len);
    free(formatted);
    if (!line || parseRecord(family, line, len, r, arena) != 0)
        return -1;
    if (!r->entry) {
        /* The check let through something the format cannot give back. */
        errno = EINVAL;
        return -1;
    }
    return 0;
}

static size_t insertPosition(const linedb_family *family, const linedb_table *t, const void *entry)
{
    if (family->compare) {
        for (size_t i = 0; i < t->count; ++i) {
            if (isVisible(&t->records[i]) && family->compare(t->records[i].entry, entry) > 0)
                return i;
        }
    }
    return t->count;
}

/* Puts fresh into t: in place of the entry of its key, or as a new line
 * where the family's order wants it. 0, or -1 with errno; t is then
 * unchanged apart from lines parsed. */
static int storeRecord(const linedb_family *family, linedb_table *t, const record *fresh)
{
    const char *key = recordKey(family, fresh);
    slot *s;
    if (findEntry(family, t, key, &s) != 0)
        return -1;
    if (s) {
        /* A replaced line keeps its place, and the key its slot. */
        t->records[recordOf(t, s->entry)] = *fresh;
        s->key = key;
        s->entry = fresh->entry;
        return 0;
    }
    /* Not found: the whole table is parsed, as a new line's place needs. */
    if (reserveRecords(t, t->count + 1) != 0 || reserveSlots(t, t->slotsUsed + 1) != 0)
        return -1;
    const size_t at = insertPosition(family, t, fresh->entry);
    memmove(&t->records[at + 1], &t->records[at], (t->count - at) * sizeof *t->records);
    t->records[at] = *fresh;
    ++t->count;
    indexRecord(family, t, &t->records[at]);
    return 0;
}

int linedb_put(linedb *db, const void *entry)
{
    if (!db || !entry) {
        errno = EINVAL;
        return -1;
    }
    const linedb_family *family = db->family;
    if (!family->format) {
        errno = EROFS;
        return -1;
    }
    linearena freshArena;
    linearena_init(&freshArena);
    record fresh;
    if (recordFromEntry(family, entry, &fresh, &freshArena) != 0) {
        const int saved = errno;
        linearena_release(&freshArena);
        errno = saved;
        return -1;
    }

    /* The change applies to the file as it is now, read under the lock:
     * never to what the handle read before. */
    const int lockFd = lockStorage(db);
    linedb_table *t = NULL;
    if (lockFd < 0 || readTable(db, &t) != 0) {
        const int saved = errno;
        tesk_unlock(lockFd);
        linearena_release(&freshArena);
        errno = saved;
        return -1;
    }
    /* From here the table owns the fresh record's memory. */
    linearena_merge(&t->arena, &freshArena);
    if (storeRecord(family, t, &fresh) != 0) {
        const int saved = errno;
        tesk_unlock(lockFd);
        freeTable(t);
        errno = saved;
        return -1;
    }
    return commitTable(db, t, lockFd);
}

int linedb_remove(linedb *db, int (*match)(const void *entry, const void *context), const void *context)
{
    if (!db || !match) {
        errno = EINVAL;
        return -1;
    }
    const linedb_family *family = db->family;
    const int lockFd = lockStorage(db);
    linedb_table *t = NULL;
    if (lockFd < 0 || readTable(db, &t) != 0) {
        const int saved = errno;
        tesk_unlock(lockFd);
        errno = saved;
        return -1;
    }
    if (parseAll(family, t) != 0) {
        const int saved = errno;
        tesk_unlock(lockFd);
        freeTable(t);
        errno = saved;
        return -1;
    }

    /* Decide first, then drop: the lines repeating a removed entry's key go
     * with it, or the next reader would find the name again. */
    unsigned char *doomed = calloc(t->count ? t->count : 1, 1);
    if (!doomed) {
        tesk_unlock(lockFd);
        freeTable(t);
        errno = ENOMEM;
        return -1;
    }
    for (size_t i = 0; i < t->count; ++i) {
        const record *r = &t->records[i];
        if (!r->entry)
            continue;
        const void *visible = r->entry;
        if (r->shadowed) {
            const char *key = recordKey(family, r);
            visible = probe(t, key, hashKey(key))->entry;
        }
        doomed[i] = visible && match(visible, context);
    }
    size_t kept = 0;
    for (size_t i = 0; i < t->count; ++i) {
        if (!doomed[i])
            t->records[kept++] = t->records[i];
    }
    free(doomed);
    const size_t removed = t->count - kept;
    t->count = kept;
    if (removed == 0) {
        /* Nothing to write; what was read is still the newest state. */
        tesk_unlock(lockFd);
        adoptTable(db, t);
        errno = ENOENT;
        return -1;
    }
    if (indexTable(family, t) != 0) {
        tesk_unlock(lockFd);
        freeTable(t);
        errno = ENOMEM;
        return -1;
    }
    return commitTable(db, t, lockFd);
}
