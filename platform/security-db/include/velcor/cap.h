/* libvelcor-cap: the users' capabilities database.
 *
 * At most one entry per user, with the velcor capability set (32 bits) and
 * the Linux capability set (64 bits).
 *
 * The handle, error and ownership conventions are those of velcor/mic.h:
 * int results are 0 or -1 with errno set; rmcapnam_r fails with ENOENT when
 * nothing was there; freecapent_r releases returned entries and entries the
 * caller built with malloc() and strdup(); a name that the storage cannot hold
 * (NULL, empty, starting with '#', holding ':', a line break or a NUL) gives
 * EINVAL and changes nothing. */
#ifndef VELCOR_CAP_H
#define VELCOR_CAP_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 24 bytes: the name, the velcor set, a reserved word (zero), the Linux set. */
typedef struct capent
{
    char *name;
    uint32_t velcor_set;
    uint32_t reserved;
    uint64_t linux_set;
} capent;

typedef struct capdb capdb_t;

capdb_t *opencapdb_r(void);
/* Starts an iteration over every entry, in file order. */
int setcapent_r(capdb_t *h);
capent *getcapent_r(capdb_t *h);
/* Stores the entry, replacing the user's old one. */
int putcapent_r(capdb_t *h, const capent *entry);
int rmcapnam_r(capdb_t *h, const char *name);
void freecapent_r(capent *entry);
void endcapent_r(capdb_t *h);
void closecapdb_r(capdb_t *h);

#ifdef __cplusplus
}
#endif

#endif
