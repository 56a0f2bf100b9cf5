/* The floor of an audit list read: the audit database read once, its lines
 * split and indexed by kind and name (as any reader of the file must, to
 * find an entry), then the entries of one kind written as the console's
 * read command writes that list: the same document, byte for byte.
 *
 *   bench_floor_audit FILE user|group
 *
 * FILE is an audit database (KIND:NAME:SUCCESS:FAILURE, lines starting with
 * '#' are comments). Only the listed kind's masks are converted; the other
 * lines are split and indexed. The console's output is a node with its data
 * for every entry, some 550 bytes each, seventeen times the database: `cat`
 * of the file is no floor for writing it. The names are taken to need no
 * JSON escapes, as bench_gensystem and the sample system write them. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct entry {
    const char *kind;
    size_t kindLength;
    const char *name;
    size_t nameLength;
    uint32_t success, failure;
};

struct list {
    const char *word;       /* the kind in the file */
    const char *caption;    /* of the list */
    const char *name;       /* the list's node name and type */
    const char *title;
    const char *itemCaption;
    const char *itemType;
    const char *task;
};

static const struct list lists[] = {
    { "user", "Users with personal audit settings", "LocalAuditUsers", "Users", "User with personal audit: ",
      "LocalAuditUser", "Read user list with personal audit settings" },
    { "group", "Groups with personal audit settings", "LocalAuditGroups", "Groups", "Group with personal audit: ",
      "LocalAuditGroup", "Read group list with personal audit settings" },
};

static uint64_t hashOf(const char *kind, size_t kindLength, const char *name, size_t nameLength)
{
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < kindLength; ++i)
        h = (h ^ (unsigned char)kind[i]) * 1099511628211ULL;
    h = (h ^ ':') * 1099511628211ULL;
    for (size_t i = 0; i < nameLength; ++i)
        h = (h ^ (unsigned char)name[i]) * 1099511628211ULL;
    return h;
}

/* "0x" and hexadecimal digits, at most 32 bits; -1 for anything else. */
static int parseMask(const char *text, size_t length, uint32_t *mask)
{
    if (length < 3 || length > 10 || text[0] != '0' || text[1] != 'x')
        return -1;
    uint32_t value = 0;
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

static char *out;
static size_t outUsed, outCapacity;

static void flushOut(void)
{
    fwrite(out, 1, outUsed, stdout);
    outUsed = 0;
}

static void put(const char *text, size_t length)
{
    if (outUsed + length > outCapacity)
        flushOut();
    if (length > outCapacity) {
        fwrite(text, 1, length, stdout);
        return;
    }
    memcpy(out + outUsed, text, length);
    outUsed += length;
}

static void puts0(const char *text)
{
    put(text, strlen(text));
}

static void putMask(uint32_t mask)
{
    static const char digits[] = "0123456789abcdef";
    char text[10];
    size_t n = 0;
    do {
        text[sizeof text - 1 - n++] = digits[mask & 15];
        mask >>= 4;
    } while (mask);
    put("\"0x", 3);
    put(text + sizeof text - n, n);
    put("\"", 1);
}

int main(int argc, char **argv)
{
    const struct list *list = NULL;
    for (size_t i = 0; argc == 3 && i < sizeof lists / sizeof *lists; ++i) {
        if (strcmp(argv[2], lists[i].word) == 0)
            list = &lists[i];
    }
    if (!list) {
        fputs("usage: bench_floor_audit FILE user|group\n", stderr);
        return 2;
    }
    FILE *file = fopen(argv[1], "rb");
    if (!file) {
        perror("bench_floor_audit");
        return 1;
    }
    size_t capacity = 1 << 20, length = 0;
    char *text = malloc(capacity);
    for (;;) {
        if (length == capacity)
            text = realloc(text, capacity *= 2);
        const size_t n = fread(text + length, 1, capacity - length, file);
        if (n == 0)
            break;
        length += n;
    }
    fclose(file);

    const size_t wordLength = strlen(list->word);
    size_t count = 0, entryCapacity = 1024;
    struct entry *entries = malloc(entryCapacity * sizeof *entries);
    for (size_t start = 0; start < length;) {
        const char *line = text + start;
        const char *lineEnd = memchr(line, '\n', length - start);
        const size_t lineLength = lineEnd ? (size_t)(lineEnd - line) : length - start;
        start += lineLength + 1;
        if (lineLength == 0 || line[0] == '#')
            continue;
        const char *field[4];
        size_t fieldLength[4];
        const char *p = line, *end = line + lineLength;
        int fields = 0;
        for (; fields < 4; ++fields) {
            const char *colon = fields < 3 ? memchr(p, ':', (size_t)(end - p)) : end;
            if (!colon)
                break;
            field[fields] = p;
            fieldLength[fields] = (size_t)(colon - p);
            p = colon + 1;
        }
        struct entry e = { 0 };
        if (fields != 4)
            continue;
        /* Only the listed kind's masks are read: a lookup needs the key. */
        if (fieldLength[0] == wordLength && memcmp(field[0], list->word, wordLength) == 0
            && (parseMask(field[2], fieldLength[2], &e.success) != 0
                || parseMask(field[3], fieldLength[3], &e.failure) != 0))
            continue;
        e.kind = field[0];
        e.kindLength = fieldLength[0];
        e.name = field[1];
        e.nameLength = fieldLength[1];
        if (count == entryCapacity)
            entries = realloc(entries, (entryCapacity *= 2) * sizeof *entries);
        entries[count++] = e;
    }

    /* The index by kind and name; a repeated key keeps its first line. */
    size_t slots = 16;
    while (slots < 2 * count)
        slots *= 2;
    struct entry **index = calloc(slots, sizeof *index);
    unsigned char *shadowed = calloc(count ? count : 1, 1);
    for (size_t i = 0; i < count; ++i) {
        const struct entry *e = &entries[i];
        size_t at = hashOf(e->kind, e->kindLength, e->name, e->nameLength) & (slots - 1);
        for (; index[at]; at = (at + 1) & (slots - 1)) {
            const struct entry *o = index[at];
            if (o->kindLength == e->kindLength && o->nameLength == e->nameLength
                && memcmp(o->kind, e->kind, e->kindLength) == 0 && memcmp(o->name, e->name, e->nameLength) == 0)
                break;
        }
        if (index[at])
            shadowed[i] = 1;
        else
            index[at] = &entries[i];
    }

    out = malloc(outCapacity = 1 << 16);
    puts0("{\n    \"dialogs\": [\n    ],\n    \"node\": {\n        \"caption\": \"");
    puts0(list->caption);
    puts0("\",\n        \"children\": [\n");
    int first = 1;
    for (size_t i = 0; i < count; ++i) {
        const struct entry *e = &entries[i];
        if (shadowed[i] || e->kindLength != wordLength || memcmp(e->kind, list->word, wordLength) != 0)
            continue;
        if (!first)
            puts0(",\n");
        first = 0;
        puts0("            {\n                \"caption\": \"");
        puts0(list->itemCaption);
        put(e->name, e->nameLength);
        puts0("\",\n                \"data\": {\n                    \"failAudit\": ");
        putMask(e->failure);
        puts0(",\n                    \"kind\": \"AuditElementData\",\n                    \"name\": \"");
        put(e->name, e->nameLength);
        puts0("\",\n                    \"properties\": {\n                    },\n"
              "                    \"successAudit\": ");
        putMask(e->success);
        puts0(",\n                    \"valid\": true\n                },\n                \"name\": \"\",\n"
              "                \"operations\": \"0x60\",\n                \"title\": \"");
        put(e->name, e->nameLength);
        puts0("\",\n                \"type\": \"");
        puts0(list->itemType);
        puts0("\"\n            }");
    }
    puts0(first ? "        ],\n" : "\n        ],\n");
    puts0("        \"data\": null,\n        \"name\": \"");
    puts0(list->name);
    puts0("\",\n        \"operations\": \"0x8\",\n        \"title\": \"");
    puts0(list->title);
    puts0("\",\n        \"type\": \"");
    puts0(list->name);
    puts0("\"\n    },\n    \"tasks\": [\n        {\n            \"description\": \"");
    puts0(list->task);
    puts0("\",\n            \"message\": \"\",\n            \"status\": 2\n        }\n    ]\n}\n");
    flushOut();
    free(out);
    free(shadowed);
    free(index);
    free(entries);
    free(text);
    return fflush(stdout) == 0 ? 0 : 1;
}
