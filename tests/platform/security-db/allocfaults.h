/* The heap of a test program, with one allocation made to fail on request.
 *
 * Linking allocfaults.c into a program replaces malloc, calloc, realloc,
 * free and the aligned allocations for the whole process (the C library's
 * own calls such as strdup or asprintf included); they pass to the C
 * library's allocator. While armed, the allocations are counted, the one
 * numbered failAt returns NULL with errno ENOMEM, and the blocks made and
 * freed are counted so that the test can tell whether something stayed
 * allocated. Only the armed thread counts. */
#ifndef ALLOCFAULTS_H
#define ALLOCFAULTS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct allocfaults_counts
{
    long calls; /* allocations asked for while armed */
    long live;  /* blocks made minus blocks freed while armed */
    int failed; /* whether the allocation numbered failAt was reached */
} allocfaults_counts;

/* Counts from now on in this thread; allocation failAt (1 is the first) fails,
 * 0 fails none. */
void allocfaults_arm(long failAt);
/* Stops counting and gives what was counted. */
allocfaults_counts allocfaults_disarm(void);

#ifdef __cplusplus
}
#endif

#endif
