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
#include "floorlist.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct list
{
    const char *word;    /* the kind in the file */
    const char *caption; /* of the list */
    const char *name;    /* the list's node name and type */
    const char *title;
    const char *itemCaption;
    const char *itemType;
    const char *task;
};

static const struct list lists[] = {
    {"user", "Users with personal audit settings", "LocalAuditUsers", "Users",
     "User with personal audit: ", "LocalAuditUser", "Read user list with personal audit settings"},
    {"group", "Groups with personal audit settings", "LocalAuditGroups", "Groups",
     "Group with personal audit: ", "LocalAuditGroup", "Read group list with personal audit settings"},
};

struct take
{
    const struct list *list;
    size_t wordLength;
    struct floorEntries entries; /* key "KIND:NAME"; success, failure */
};

static void take(const char **field, const size_t *fieldLength, void *context)
{
    struct take *t = context;
    uint64_t success = 0, failure = 0;
    /* Only the listed kind's masks are read: a lookup needs the key. */
    if (fieldLength[0] == t->wordLength && memcmp(field[0], t->list->word, t->wordLength) == 0
        && (floorParseMask(field[2], fieldLength[2], 8, &success) != 0
            || floorParseMask(field[3], fieldLength[3], 8, &failure) != 0))
        return;
    floorEntriesAdd(&t->entries, field[0], (size_t)(field[1] + fieldLength[1] - field[0]), success, failure);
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
    size_t length;
    char *text = floorReadFile("bench_floor_audit", argv[1], &length);

    struct take t = {list, strlen(list->word), {0}};
    floorEntriesInit(&t.entries);
    floorSplitLines(text, length, 4, take, &t);
    const struct floorEntries *e = &t.entries;
    /* A repeated key keeps its first line. */
    unsigned char *shadowed = floorEntriesIndex(e);

    floorPuts("{\n    \"dialogs\": [\n    ],\n    \"node\": {\n        \"caption\": \"");
    floorPuts(list->caption);
    floorPuts("\",\n        \"children\": [\n");
    int first = 1;
    for (size_t i = 0; i < e->count; ++i) {
        const size_t kindLength = (size_t)((const char *)memchr(e->keys[i], ':', e->keyLengths[i]) - e->keys[i]);
        if (shadowed[i] || kindLength != t.wordLength || memcmp(e->keys[i], list->word, t.wordLength) != 0)
            continue;
        const char *name = e->keys[i] + kindLength + 1;
        const size_t nameLength = e->keyLengths[i] - kindLength - 1;
        if (!first)
            floorPuts(",\n");
        first = 0;
        floorPuts("            {\n                \"caption\": \"");
        floorPuts(list->itemCaption);
        floorPut(name, nameLength);
        floorPuts("\",\n                \"data\": {\n                    \"failAudit\": ");
        floorPutMask(e->masks[2 * i + 1]);
        floorPuts(",\n                    \"kind\": \"AuditElementData\",\n                    \"name\": \"");
        floorPut(name, nameLength);
        floorPuts("\",\n                    \"properties\": {\n                    },\n"
                  "                    \"successAudit\": ");
        floorPutMask(e->masks[2 * i]);
        floorPuts(",\n                    \"valid\": true\n                },\n                \"name\": \"\",\n"
                  "                \"operations\": \"0x60\",\n                \"title\": \"");
        floorPut(name, nameLength);
        floorPuts("\",\n                \"type\": \"");
        floorPuts(list->itemType);
        floorPuts("\"\n            }");
    }
    floorPuts(first ? "        ],\n" : "\n        ],\n");
    floorPuts("        \"data\": null,\n        \"name\": \"");
    floorPuts(list->name);
    floorPuts("\",\n        \"operations\": \"0x8\",\n        \"title\": \"");
    floorPuts(list->title);
    floorPuts("\",\n        \"type\": \"");
    floorPuts(list->name);
    floorPuts("\"\n    },\n    \"tasks\": [\n        {\n            \"description\": \"");
    floorPuts(list->task);
    floorPuts("\",\n            \"message\": \"\",\n            \"status\": 2\n        }\n    ]\n}\n");
    const int rc = floorFinish();
    free(shadowed);
    floorEntriesFree(&t.entries);
    free(text);
    return rc;
}
