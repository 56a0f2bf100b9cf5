/* The floor of a label database open and lookups: the file read once, its
 * lines split into fields and indexed by name, then every person looked up.
 *
 *   bench_floor_index FILE COUNT
 *
 * FILE is a label database (NAME:MINLEVEL:MINCATS:MAXLEVEL:MAXCATS, lines
 * starting with '#' are comments); the names looked up are u000000 to
 * u(COUNT-1), as bench_gensystem writes them and bench_labellookup looks
 * them up. A read alone is no floor for parsing: each line is split and
 * its numbers converted, as any reader of the file must. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct entry
{
    const char *name;
    size_t length;
    unsigned minLevel, maxLevel;
    uint64_t minCategories, maxCategories;
};

static uint64_t hashOf(const char *s, size_t n)
{
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ (unsigned char)s[i]) * 1099511628211ULL;
    return h;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: bench_floor_index FILE COUNT\n", stderr);
        return 2;
    }
    FILE *file = fopen(argv[1], "rb");
    if (!file) {
        perror("bench_floor_index");
        return 1;
    }
    size_t capacity = 1 << 16, size = 0, got;
    char *text = malloc(capacity + 1);
    while ((got = fread(text + size, 1, capacity - size, file)) > 0) {
        size += got;
        if (size == capacity)
            text = realloc(text, (capacity *= 2) + 1);
    }
    fclose(file);
    text[size] = '\0';

    size_t lines = 1;
    for (size_t i = 0; i < size; ++i)
        lines += text[i] == '\n';
    size_t slots = 1;
    while (slots < lines * 2)
        slots *= 2;
    struct entry *table = calloc(slots, sizeof *table);
    for (char *line = text; line && *line;) {
        char *end = strchr(line, '\n');
        if (end)
            *end = '\0';
        char *colon = *line == '#' ? NULL : strchr(line, ':');
        if (colon) {
            struct entry e = {line, (size_t)(colon - line), 0, 0, 0, 0};
            char *field = colon + 1;
            e.minLevel = (unsigned)strtoul(field, &field, 10);
            e.minCategories = strtoull(field + 1, &field, 16);
            e.maxLevel = (unsigned)strtoul(field + 1, &field, 10);
            e.maxCategories = strtoull(field + 1, NULL, 16);
            size_t slot = hashOf(e.name, e.length) & (slots - 1);
            while (table[slot].name)
                slot = (slot + 1) & (slots - 1);
            table[slot] = e;
        }
        line = end ? end + 1 : NULL;
    }

    const long count = strtol(argv[2], NULL, 10);
    unsigned long found = 0;
    for (long i = 0; i < count; ++i) {
        char name[24];
        const size_t length = (size_t)snprintf(name, sizeof name, "u%06ld", i);
        size_t slot = hashOf(name, length) & (slots - 1);
        while (table[slot].name && (table[slot].length != length || memcmp(table[slot].name, name, length) != 0))
            slot = (slot + 1) & (slots - 1);
        if (table[slot].name)
            found += 1 + table[slot].maxLevel;
    }
    printf("%lu\n", found);
    free(table);
    free(text);
    return found >= (unsigned long)count ? 0 : 1;
}
