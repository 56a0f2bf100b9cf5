/* A bump allocator for the many small pieces of a loaded table: its entries,
 * their names and keys. A table of 100,000 lines would otherwise make and
 * free some 300,000 heap blocks at every load; an arena makes a dozen
 * and frees them all at once. Nothing taken from an arena is freed on its
 * own: it lives until the arena is released. */
#ifndef VELCOR_LINEARENA_H
#define VELCOR_LINEARENA_H

#include <stddef.h>

typedef struct linearena_block linearena_block;

typedef struct linearena
{
    linearena_block *blocks; /* the newest first */
    char *next;              /* the free space of the newest block */
    size_t left;
    size_t nextSize; /* the size of the block made next */
} linearena;

/* An empty arena; it allocates nothing until it is first asked. */
void linearena_init(linearena *arena);

/* size bytes aligned for any entry struct, not zero-filled; NULL with errno
 * ENOMEM when memory ran out. */
void *linearena_alloc(linearena *arena, size_t size);

/* A NUL-terminated copy of len bytes of text; NULL with errno ENOMEM. */
char *linearena_strndup(linearena *arena, const char *text, size_t len);

/* Moves every block of from into arena, which then owns them; from is left
 * empty. */
void linearena_merge(linearena *arena, linearena *from);

/* Frees every block; the arena is empty again. */
void linearena_release(linearena *arena);

#endif
