/* What the floors of a list read share: a database file read whole, its
 * lines split at ':', an index of the entries by key (as any reader of the
 * file must build to find an entry), hexadecimal masks read and written,
 * and the document written through one buffer. */
#pragma once

#include <stddef.h>
#include <stdint.h>

/* The file at path, whole; exits with a message when it cannot be read. */
char *floorReadFile(const char *program, const char *path, size_t *length);

/* Calls take(line, fields, lengths, context) for every line of text that is
 * neither empty nor a comment ('#') and splits into exactly `count` fields
 * at ':' (the last field runs to the line's end). count is at most 8. */
void floorSplitLines(const char *text, size_t length, int count,
                     void (*take)(const char **field, const size_t *fieldLength, void *context), void *context);

/* The entries of a database as a floor keeps them: each one's key (a range
 * of the file's text, what a lookup finds it by) and two masks. */
struct floorEntries
{
    size_t count, capacity;
    const char **keys;
    size_t *keyLengths;
    uint64_t *masks; /* two per entry */
};

void floorEntriesInit(struct floorEntries *entries);
void floorEntriesAdd(struct floorEntries *entries, const char *key, size_t keyLength, uint64_t first, uint64_t second);
/* Indexes the entries by key (by hash, as a reader of the file must to find
 * one) and returns, for each, whether its key repeats an earlier one, which
 * a lookup never reaches. */
unsigned char *floorEntriesIndex(const struct floorEntries *entries);
void floorEntriesFree(struct floorEntries *entries);

/* "0x" and at most `digits` hexadecimal digits; -1 for anything else. */
int floorParseMask(const char *text, size_t length, size_t digits, uint64_t *mask);

void floorPut(const char *text, size_t length);
void floorPuts(const char *text);
/* The mask as "0x..." in lower-case digits, in double quotes. */
void floorPutMask(uint64_t mask);
/* Writes what is buffered; 0 when standard output took all of it. */
int floorFinish(void);
