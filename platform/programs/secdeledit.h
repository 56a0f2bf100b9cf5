/* The fstab edit of orvel-secdel-control, apart from the program so that a
 * fuzz target can run it on any input. */
#ifndef TESK_SECDELEDIT_H
#define TESK_SECDELEDIT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct secdel_buffer
{
    char *data; /* NUL-terminated once anything was appended */
    size_t size;
    size_t capacity;
} secdel_buffer;

void secdel_buffer_free(secdel_buffer *buffer);

/* Whether field (the second field of an fstab line, size bytes) names
 * mount_point: the two are equal once fstab's octal escapes ("\040" for a
 * blank) are decoded in both, so that a mount point may be given as fstab
 * spells it or as it is. */
int secdel_same_mount_point(const char *field, size_t size, const char *mount_point);

/* Appends to out the fstab content (size bytes) with the options of every
 * line of mount_point (swap lines aside) edited: every option holding the
 * word "secdel" is dropped, and so are empty options (",," or a comma at
 * either end, which name nothing); option, when not NULL, is appended; a
 * line left without options gets "defaults". Every other byte stays as it
 * was. *matched is the number of lines edited. 0, or -1 with errno ENOMEM. */
int secdel_edit(const char *content, size_t size, const char *mount_point, const char *option, secdel_buffer *out,
                int *matched);

#ifdef __cplusplus
}
#endif

#endif
