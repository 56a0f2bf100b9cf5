/* libqim: texts of labels and integrity levels.
 *
 * The texts come from the label database (categories and levels, see
 * velcor/mic.h) and from the integrity level table. Each text function
 * returns a malloc()ed text that the caller releases with free(), or NULL with
 * errno set when there is none (ENOENT) or the storage could not be read.
 * The second argument is reserved; pass 0. */
#ifndef VELCOR_QIM_H
#define VELCOR_QIM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The name of the category whose bit mask holds; EINVAL unless exactly one
 * bit is set. */
char *qim_cat_get_text(uint64_t mask, int flags);

/* The name of the level. */
char *qim_lev_get_text(uint8_t level, int flags);

/* The text of an integrity level from 0 to qim_get_max_ilev(): its name when
 * the integrity level table names it, else the level in decimal. ENOENT for a
 * level outside that range. */
char *qim_ilev_get_text(int ilevel, int flags);

/* The highest integrity level set by the integrity level table, 63 when the
 * table does not set it, or -1 with errno set when the table exists but
 * cannot be read. */
int qim_get_max_ilev(void);

#ifdef __cplusplus
}
#endif

#endif
