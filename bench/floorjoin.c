/* The floor of a users list read: passwd and the users' labels joined once.
 *
 *   bench_floor_join ROOT
 *
 * Reads ROOT/etc/passwd and ROOT/var/lib/velcor/mac whole, indexes the
 * labels by name in a hash table, and for every person of passwd (uid above
 * 999, not 65534) looks the label up and counts the person under each
 * category of the maximum label and under its minimum and maximum level,
 * which is the work of the category and level list reads. It prints the
 * counts' sum, so the work cannot be left out. Plain C and no checks beyond
 * what the join needs: this is the least any such read can cost. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *readWhole(const char *path, size_t *size)
{
    FILE *file = fopen(path, "rb");
    if (!file)
        return NULL;
    size_t capacity = 1 << 16, used = 0;
    char *text = malloc(capacity + 1);
    size_t got;
    while (text && (got = fread(text + used, 1, capacity - used, file)) > 0) {
        used += got;
        if (used == capacity)
            text = realloc(text, (capacity *= 2) + 1);
    }
    fclose(file);
    if (text)
        text[used] = '\0';
    *size = used;
    return text;
}

struct label
{
    const char *name;
    size_t length;
    unsigned minLevel, maxLevel;
    uint64_t maxCategories;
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
    if (argc != 2) {
        fputs("usage: bench_floor_join ROOT\n", stderr);
        return 2;
    }
    char path[4096];
    size_t passwdSize, macSize;
    snprintf(path, sizeof path, "%s/etc/passwd", argv[1]);
    char *passwd = readWhole(path, &passwdSize);
    snprintf(path, sizeof path, "%s/var/lib/velcor/mac", argv[1]);
    char *mac = readWhole(path, &macSize);
    if (!passwd || !mac) {
        fputs("bench_floor_join: cannot read the files\n", stderr);
        return 1;
    }

    size_t lines = 1;
    for (size_t i = 0; i < macSize; ++i)
        lines += mac[i] == '\n';
    size_t slots = 1;
    while (slots < lines * 2)
        slots *= 2;
    struct label *table = calloc(slots, sizeof *table);
    for (char *line = mac; line && *line;) {
        char *end = strchr(line, '\n');
        if (end)
            *end = '\0';
        if (*line != '#') {
            char *colon = strchr(line, ':');
            if (colon) {
                struct label entry = {line, (size_t)(colon - line), 0, 0, 0};
                char *field = colon + 1;
                entry.minLevel = (unsigned)strtoul(field, &field, 10);
                strtoull(field + 1, &field, 16);
                entry.maxLevel = (unsigned)strtoul(field + 1, &field, 10);
                entry.maxCategories = strtoull(field + 1, NULL, 16);
                size_t slot = hashOf(entry.name, entry.length) & (slots - 1);
                while (table[slot].name)
                    slot = (slot + 1) & (slots - 1);
                table[slot] = entry;
            }
        }
        line = end ? end + 1 : NULL;
    }

    unsigned long categoryUsers[64] = {0}, levelUsers[256] = {0};
    for (char *line = passwd; line && *line;) {
        char *end = strchr(line, '\n');
        if (end)
            *end = '\0';
        char *fields[7];
        int count = 0;
        for (char *p = line; count < 7; ++p) {
            fields[count++] = p;
            p = strchr(p, ':');
            if (!p)
                break;
        }
        if (count == 7) {
            const size_t length = (size_t)(fields[1] - fields[0] - 1);
            const long uid = strtol(fields[2], NULL, 10);
            if (uid > 999 && uid != 65534) {
                size_t slot = hashOf(fields[0], length) & (slots - 1);
                while (table[slot].name
                       && (table[slot].length != length || memcmp(table[slot].name, fields[0], length) != 0))
                    slot = (slot + 1) & (slots - 1);
                const struct label *found = table[slot].name ? &table[slot] : NULL;
                const uint64_t categories = found ? found->maxCategories : 0;
                for (int bit = 0; bit < 64; ++bit)
                    categoryUsers[bit] += (categories >> bit) & 1;
                levelUsers[found ? found->minLevel & 255 : 0]++;
                if (found && found->maxLevel != found->minLevel)
                    levelUsers[found->maxLevel & 255]++;
            }
        }
        line = end ? end + 1 : NULL;
    }
    unsigned long sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += categoryUsers[i];
    for (int i = 0; i < 256; ++i)
        sum += levelUsers[i];
    printf("%lu\n", sum);
    free(table);
    free(passwd);
    free(mac);
    return 0;
}
