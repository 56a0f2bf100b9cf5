/* libvelcor-aud: the audit settings database.
 *
 * One entry per (kind, name): a user's or a group's personal settings, and
 * the default settings (kind AUD_KIND_DEFAULT, named "root"). Each entry holds
 * two 32-bit event masks, for successful and for failed operations.
 *
 * The handle, error and ownership conventions are those of velcor/mic.h:
 * int results are 0 or -1 with errno set; getaudtype_r gives NULL with errno
 * ENOENT when there is no entry; rmaudtype_r fails with ENOENT when nothing
 * was there; freeaudent_r releases returned entries and entries the caller
 * built with malloc() and strdup(); a kind other than the three below, or a
 * name that the storage cannot hold (NULL, empty, starting with '#', holding
 * ':', a line break or a NUL), gives EINVAL and changes nothing. */
#ifndef VELCOR_AUD_H
#define VELCOR_AUD_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { AUD_KIND_USER = 1, AUD_KIND_GROUP = 2, AUD_KIND_DEFAULT = 4 };

/* 24 bytes: kind, a reserved word (zero), the name, the two masks. */
typedef struct audent
{
    int kind;
    int reserved;
    char *name;
    uint32_t success_mask;
    uint32_t failure_mask;
} audent;

typedef struct auddb auddb_t;

auddb_t *openauddb_r(void);
/* Starts an iteration over the entries of one kind, in file order. Without
 * it, getaudent_r iterates over the entries of every kind. */
int setaudent_r(auddb_t *h, int kind);
audent *getaudent_r(auddb_t *h);
audent *getaudtype_r(auddb_t *h, int kind, const char *name);
/* Stores the entry, replacing the one of the same kind and name. */
int putaudent_r(auddb_t *h, const audent *entry);
int rmaudtype_r(auddb_t *h, int kind, const char *name);
void freeaudent_r(audent *entry);
void endaudent_r(auddb_t *h);
void closeauddb_r(auddb_t *h);

#ifdef __cplusplus
}
#endif

#endif
