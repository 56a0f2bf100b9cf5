/*
 * Loads a colon-separated database into one block of memory, splits it in place and keeps its
 * entries as parallel arrays of keys and masks. Split fields are pointers and lengths into the
 * loaded text, and entries keep those pointers, so the text must outlive every use of the keys.
 * Output collects in one static buffer, which all the put functions share and which must be
 * flushed at the end.
 */
#include "floorlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The result is not NUL-terminated, so it is usable only together with *length; the caller frees
   it. */
char *floorReadFile(const char *program, const char *path, size_t *length)
{
    FILE *file = fopen(path, "rb");
    if (!file) {
        perror(program);
        exit(1);
    }
    size_t capacity = 1 << 20, used = 0;
    char *text = malloc(capacity);
    for (;;) {
        /* Growing before the read keeps the request above zero, so a return of 0 never just means
           a full buffer. */
        if (used == capacity)
            text = realloc(text, capacity *= 2);
        const size_t n = fread(text + used, 1, capacity - used, file);
        if (n == 0)
            break;
        used += n;
    }
    fclose(file);
    *length = used;
    return text;
}

/* Needs count - 1 colons; later ones stay in the last field. With count 3, "a:b:c:d" gives "a",
   "b" and "c:d", while "a:b" is skipped. */
void floorSplitLines(const char *text, size_t length, int count,
                     void (*take)(const char **field, const size_t *fieldLength, void *context), void *context)
{
    for (size_t start = 0; start < length;) {
        const char *line = text + start;
        const char *lineEnd = memchr(line, '\n', length - start);
        const size_t lineLength = lineEnd ? (size_t)(lineEnd - line) : length - start;
        /* Without a final newline this lands on length + 1, which still ends the loop. */
        start += lineLength + 1;
        if (lineLength == 0 || line[0] == '#')
            continue;
        const char *field[8];
        size_t fieldLength[8];
        const char *p = line, *end = line + lineLength;
        int fields = 0;
        for (; fields < count; ++fields) {
            const char *colon = fields < count - 1 ? memchr(p, ':', (size_t)(end - p)) : end;
            if (!colon)
                break;
            field[fields] = p;
            fieldLength[fields] = (size_t)(colon - p);
            p = colon + 1;
        }
        if (fields == count)
            take(field, fieldLength, context);
    }
}

static uint64_t hashOf(const char *text, size_t length)
{
    /* The cast to unsigned char below keeps bytes above 127 from being sign-extended into the high
       bits. */
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < length; ++i)
        h = (h ^ (unsigned char)text[i]) * 1099511628211ULL;
    return h;
}

void floorEntriesInit(struct floorEntries *entries)
{
    entries->count = 0;
    entries->capacity = 1024;
    entries->keys = malloc(entries->capacity * sizeof *entries->keys);
    entries->keyLengths = malloc(entries->capacity * sizeof *entries->keyLengths);
    entries->masks = malloc(2 * entries->capacity * sizeof *entries->masks);
}

/* Stores the key pointer without copying the text. The masks of entry i sit at 2 * i and 2 * i +
   1. */
void floorEntriesAdd(struct floorEntries *entries, const char *key, size_t keyLength, uint64_t first, uint64_t second)
{
    struct floorEntries *e = entries;
    if (e->count == e->capacity) {
        e->capacity *= 2;
        e->keys = realloc(e->keys, e->capacity * sizeof *e->keys);
        e->keyLengths = realloc(e->keyLengths, e->capacity * sizeof *e->keyLengths);
        e->masks = realloc(e->masks, 2 * e->capacity * sizeof *e->masks);
    }
    const size_t i = e->count++;
    e->keys[i] = key;
    e->keyLengths[i] = keyLength;
    e->masks[2 * i] = first;
    e->masks[2 * i + 1] = second;
}

void floorEntriesFree(struct floorEntries *entries)
{
    free(entries->masks);
    free(entries->keyLengths);
    free(entries->keys);
}

unsigned char *floorEntriesIndex(const struct floorEntries *entries)
{
    const char *const *keys = entries->keys;
    const size_t *keyLengths = entries->keyLengths;
    const size_t count = entries->count;
    unsigned char *shadowed = malloc(count ? count : 1);
    /* A power of two lets slots - 1 serve as the mask, and at least half the slots stay free, so
       probing always ends. 100 entries get 256 slots. */
    size_t slots = 16;
    while (slots < 2 * count)
        slots *= 2;
    size_t *index = calloc(slots, sizeof *index); /* entry number + 1; 0 is free */
    for (size_t i = 0; i < count; ++i) {
        size_t at = hashOf(keys[i], keyLengths[i]) & (slots - 1);
        for (; index[at]; at = (at + 1) & (slots - 1)) {
            const size_t o = index[at] - 1;
            if (keyLengths[o] == keyLengths[i] && memcmp(keys[o], keys[i], keyLengths[i]) == 0)
                break;
        }
        /* The probe stopped at an equal key or a free slot; only the first holder of a key is
           entered. */
        shadowed[i] = index[at] != 0;
        if (!index[at])
            index[at] = i + 1;
    }
    free(index);
    return shadowed;
}

/* Leaves *mask untouched on failure. "0x1f" gives 1, then 1 << 4 | 15 = 31. */
int floorParseMask(const char *text, size_t length, size_t digits, uint64_t *mask)
{
    if (length < 3 || length > digits + 2 || text[0] != '0' || text[1] != 'x')
        return -1;
    uint64_t value = 0;
    for (size_t i = 2; i < length; ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = (unsigned)(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = (unsigned)(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = (unsigned)(c - 'A' + 10);
        else
            return -1;
        value = value << 4 | digit;
    }
    *mask = value;
    return 0;
}

static char out[1 << 16];
static size_t outUsed;

static void flushOut(void)
{
    fwrite(out, 1, outUsed, stdout);
    outUsed = 0;
}

void floorPut(const char *text, size_t length)
{
    /* Flushing first keeps the order right when an oversized piece then bypasses the buffer. */
    if (outUsed + length > sizeof out)
        flushOut();
    if (length > sizeof out) {
        fwrite(text, 1, length, stdout);
        return;
    }
    memcpy(out + outUsed, text, length);
    outUsed += length;
}

void floorPuts(const char *text)
{
    floorPut(text, strlen(text));
}

void floorPutMask(uint64_t mask)
{
    static const char digits[] = "0123456789abcdef";
    char text[16];
    size_t n = 0;
    /* Digits fill text from its end, lowest first: 0x1f puts 'f' at 15 and '1' at 14. Testing
       after the first digit makes zero print as "0x0". */
    do {
        text[sizeof text - 1 - n++] = digits[mask & 15];
        mask >>= 4;
    } while (mask);
    floorPut("\"0x", 3);
    floorPut(text + sizeof text - n, n);
    floorPut("\"", 1);
}

int floorFinish(void)
{
    /* Must precede fflush, which knows nothing of this buffer. */
    flushOut();
    return fflush(stdout) == 0 ? 0 : 1;
}
