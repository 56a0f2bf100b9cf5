/* Fields of one storage line: splitting at ':', strict numbers, names.
 *
 * Every parser is strict so that a line that was edited by hand into
 * something the library did not write is recognised as damaged instead of
 * being read as a different entry. */
#ifndef VELCOR_LINEFIELD_H
#define VELCOR_LINEFIELD_H

#include "linearena.h"

#include <stddef.h>
#include <stdint.h>

typedef struct linefield
{
    const char *text; /* not NUL-terminated */
    size_t len;
} linefield;

/* Splits len bytes of line at ':' into exactly count fields. 0, or -1 when
 * the line has another number of fields. */
int linefield_split(const char *line, size_t len, linefield *fields, size_t count);

/* A decimal number without sign or blanks, at most max. 0 or -1. */
int linefield_decimal(linefield field, uint64_t max, uint64_t *value);

/* "0x" followed by hexadecimal digits, at most max. 0 or -1. */
int linefield_hex(linefield field, uint64_t max, uint64_t *value);

/* Whether the field equals the NUL-terminated word. */
int linefield_equals(linefield field, const char *word);

/* Stores a copy of the field, taken from arena, in *name when it is a valid
 * name. 0 on success, 1 when the field is not a valid name, -1 (errno
 * ENOMEM) when memory ran out: the same codes that a family's line parser
 * returns. */
int linefield_name(linefield field, linearena *arena, char **name);

/* value in decimal, taken from arena: the key of a family whose entries
 * are known by a number. NULL with errno ENOMEM. */
const char *linefield_number(linearena *arena, uint64_t value);

/* Whether name can be stored: not NULL, not empty, not starting with '#'
 * (which marks a comment line), without ':', '\n' or '\r'. */
int linefield_name_ok(const char *name);

#endif
