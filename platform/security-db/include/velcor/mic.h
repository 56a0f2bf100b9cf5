/* libvelcor-mic: the label database.
 *
 * Four families of entries, each with the same set of functions under its own
 * word: cat (label categories), lev (label levels), mac (users' labels) and
 * mic (users' maximum integrity levels).
 *
 * Conventions shared by every family:
 * - A handle is opened with open<fam>db_r() and released with close<fam>db_r().
 *   It reads the family's file once when it is opened; lookups and iterations
 *   work on that snapshot. Puts and removes lock the storage, re-read it,
 *   apply the change and write it back, so no concurrent change is lost; the
 *   handle then holds the new contents.
 * - Functions returning int give 0 on success and -1 with errno set on
 *   failure. Functions returning a pointer give NULL with errno set on failure
 *   or when there is nothing (errno ENOENT for a name that has no entry, 0 at
 *   the end of an iteration).
 * - Entries returned by the library belong to the caller, who releases them
 *   with free<fam>ent_r(). A returned entry is one block with its name, so
 *   the name is neither freed nor replaced on its own. That function also
 *   releases an entry the caller built with malloc() and a strdup() copy of
 *   the name: it calls free() on the name and on the entry.
 * - A name that the storage cannot hold (NULL, empty, starting with '#', or
 *   containing ':', a line break or a NUL) makes a put or remove fail with
 *   EINVAL without changing anything.
 * - An iteration (set<fam>ent_r, get<fam>ent_r until NULL, end<fam>ent_r)
 *   walks a snapshot: changes made meanwhile through the same handle do not
 *   disturb it. get<fam>ent_r without set<fam>ent_r starts one.
 * - Names are C strings in the local 8-bit encoding.
 * - A handle is used by one thread at a time; different handles may be used
 *   by different threads and processes at once. */
#ifndef VELCOR_MIC_H
#define VELCOR_MIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A label category: exactly one bit of mask is set; bit n is category n. */
typedef struct catent
{
    char *name;
    uint64_t mask;
} catent;

/* A label level, 0 to 255. */
typedef struct levent
{
    char *name;
    uint8_t level;
} levent;

/* A label as a user entry holds it, 16 bytes: byte 0 the level, bytes 8 to 15
 * the category set (bit n = category n). The bytes in between are not used;
 * they read back as zero. */
typedef struct MacLabel
{
    uint8_t level;
    uint8_t reserved[7];
    uint64_t categories;
} MacLabel;

/* A user's label range. */
typedef struct macent
{
    char *name;
    MacLabel min;
    MacLabel max;
} macent;

/* A user's maximum integrity level. The reserved bytes read back as zero. */
typedef struct micent
{
    char *name;
    uint8_t ilevel;
    uint8_t reserved[7];
} micent;

typedef struct catdb catdb_t;
typedef struct levdb levdb_t;
typedef struct macdb macdb_t;
typedef struct micdb micdb_t;

/* Categories. Keyed by the category's bit: a put replaces the entry of that
 * bit (and so renames the category); a put whose mask has not exactly one bit
 * set fails with EINVAL. Iteration gives the entries in bit order.
 * rmcatnam_r removes every category of that name; ENOENT when none. */
catdb_t *opencatdb_r(void);
int setcatent_r(catdb_t *h);
catent *getcatent_r(catdb_t *h);
int putcatent_r(catdb_t *h, const catent *entry);
int rmcatnam_r(catdb_t *h, const char *name);
void freecatent_r(catent *entry);
void endcatent_r(catdb_t *h);
void closecatdb_r(catdb_t *h);

/* Levels. Keyed by the level number: a put replaces the entry of that level.
 * Iteration gives the entries in level order. rmlevnam_r removes every level
 * of that name; ENOENT when none. */
levdb_t *openlevdb_r(void);
int setlevent_r(levdb_t *h);
levent *getlevent_r(levdb_t *h);
int putlevent_r(levdb_t *h, const levent *entry);
int rmlevnam_r(levdb_t *h, const char *name);
void freelevent_r(levent *entry);
void endlevent_r(levdb_t *h);
void closelevdb_r(levdb_t *h);

/* Users' labels, one entry per user name. getmacnam_r gives NULL with errno
 * ENOENT when the user has none; rmmacnam_r fails with ENOENT when nothing
 * was there. Iteration gives the entries in file order. */
macdb_t *openmacdb_r(void);
macent *getmacnam_r(macdb_t *h, const char *name);
int putmacent_r(macdb_t *h, const macent *entry);
int rmmacnam_r(macdb_t *h, const char *name);
int setmacent_r(macdb_t *h);
macent *getmacent_r(macdb_t *h);
void endmacent_r(macdb_t *h);
void freemacent_r(macent *entry);
void closemacdb_r(macdb_t *h);

/* Users' integrity levels, one entry per user name, as for mac. */
micdb_t *openmicdb_r(void);
micent *getmicnam_r(micdb_t *h, const char *name);
int putmicent_r(micdb_t *h, const micent *entry);
int rmmicnam_r(micdb_t *h, const char *name);
int setmicent_r(micdb_t *h);
micent *getmicent_r(micdb_t *h);
void endmicent_r(micdb_t *h);
void freemicent_r(micent *entry);
void closemicdb_r(micdb_t *h);

#ifdef __cplusplus
}
#endif

#endif
