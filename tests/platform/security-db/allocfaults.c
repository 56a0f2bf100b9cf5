/*
 * Puts a counting layer over the C library's allocator. A request for a new block passes
 * failsNow(), which numbers it and may refuse it, then goes to the library's function, and made()
 * counts the block returned; free() takes it off again. The state is kept per thread, so other
 * threads allocate undisturbed.
 */
#define _GNU_SOURCE
#include "allocfaults.h"

#include <errno.h>
#include <malloc.h>
#include <stddef.h>
#include <stdlib.h>

/* The C library's allocator under its own names. */
extern void *__libc_malloc(size_t size);
extern void *__libc_calloc(size_t count, size_t size);
extern void *__libc_realloc(void *block, size_t size);
extern void *__libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void *block);

static _Thread_local int armed;
static _Thread_local long failAt;
static _Thread_local allocfaults_counts counts;

void allocfaults_arm(long at)
{
    counts = (allocfaults_counts){0, 0, 0};
    failAt = at;
    armed = 1;
}

allocfaults_counts allocfaults_disarm(void)
{
    armed = 0;
    return counts;
}

/* Whether this allocation is the one to fail. */
static int failsNow(void)
{
    if (!armed)
        return 0;
    /* Numbering starts at 1, so a failAt of 0 is never met. The number only grows, so one armed
       stretch fails at most one allocation. */
    if (++counts.calls != failAt)
        return 0;
    counts.failed = 1;
    errno = ENOMEM;
    return 1;
}

static void *made(void *block)
{
    if (armed && block)
        ++counts.live;
    return block;
}

void *malloc(size_t size)
{
    return failsNow() ? NULL : made(__libc_malloc(size));
}

void *calloc(size_t count, size_t size)
{
    return failsNow() ? NULL : made(__libc_calloc(count, size));
}

void *realloc(void *block, size_t size)
{
    /* malloc() does the counting here; going through failsNow() as well would count the request
       twice. */
    if (!block)
        return malloc(size);
    if (size == 0) {
        free(block);
        return NULL;
    }
    /* A failed realloc leaves the block as it was. */
    return failsNow() ? NULL : __libc_realloc(block, size);
}

void *memalign(size_t alignment, size_t size)
{
    return failsNow() ? NULL : made(__libc_memalign(alignment, size));
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **block, size_t alignment, size_t size)
{
    if (failsNow())
        return ENOMEM;
    void *p = made(__libc_memalign(alignment, size));
    if (!p)
        return ENOMEM;
    *block = p;
    return 0;
}

void free(void *block)
{
    /* Freeing a block made before arming also lowers live, which can then fall below zero. */
    if (armed && block)
        --counts.live;
    __libc_free(block);
}
