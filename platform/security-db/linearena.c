#include "linearena.h"

#include <errno.h>
#include <stdalign.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

/* Blocks grow from a page to a megabyte: a category table of 64 lines takes
 * one, the audit settings of 100,000 users (some 6 MB) thirteen. */
static const size_t firstBlockSize = 4096;
static const size_t largestBlockSize = 1024 * 1024;

struct linearena_block
{
    linearena_block *older;
    max_align_t data[]; /* aligned for anything an entry holds */
};

void linearena_init(linearena *arena)
{
    arena->blocks = NULL;
    arena->next = NULL;
    arena->left = 0;
    arena->nextSize = firstBlockSize;
}

/* Starts a new block with room for at least size bytes. */
static int grow(linearena *arena, size_t size)
{
    const size_t header = offsetof(linearena_block, data);
    size_t blockSize = arena->nextSize;
    if (size > blockSize - header) {
        if (size > SIZE_MAX - header) {
            errno = ENOMEM;
            return -1;
        }
        blockSize = size + header;
    }
    linearena_block *block = malloc(blockSize);
    if (!block) {
        errno = ENOMEM;
        return -1;
    }
    block->older = arena->blocks;
    arena->blocks = block;
    arena->next = (char *)block->data;
    arena->left = blockSize - header;
    if (arena->nextSize < largestBlockSize)
        arena->nextSize *= 2;
    return 0;
}

/* size bytes at the current position, after padding bytes. */
static void *take(linearena *arena, size_t size, size_t alignment)
{
    size_t padding = (size_t)(-(uintptr_t)arena->next) & (alignment - 1);
    if (!arena->next || size > arena->left || padding > arena->left - size) {
        if (grow(arena, size) != 0)
            return NULL;
        padding = 0; /* a block's data is aligned for anything */
    }
    char *p = arena->next + padding;
    arena->next = p + size;
    arena->left -= padding + size;
    return p;
}

void *linearena_alloc(linearena *arena, size_t size)
{
    return take(arena, size, alignof(max_align_t));
}

char *linearena_strndup(linearena *arena, const char *text, size_t len)
{
    if (len == SIZE_MAX) {
        errno = ENOMEM;
        return NULL;
    }
    char *copy = take(arena, len + 1, 1);
    if (!copy)
        return NULL;
    memcpy(copy, text, len);
    copy[len] = '\0';
    return copy;
}

void linearena_merge(linearena *arena, linearena *from)
{
    if (!from->blocks)
        return;
    if (!arena->blocks) {
        *arena = *from;
    } else {
        /* Behind the newest block, which keeps serving what comes next. */
        linearena_block *oldest = from->blocks;
        while (oldest->older)
            oldest = oldest->older;
        oldest->older = arena->blocks->older;
        arena->blocks->older = from->blocks;
    }
    linearena_init(from);
}

void linearena_release(linearena *arena)
{
    linearena_block *block = arena->blocks;
    while (block) {
        linearena_block *older = block->older;
        free(block);
        block = older;
    }
    linearena_init(arena);
}
