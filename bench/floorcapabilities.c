/* The floor of the capabilities users list read: the capabilities database
 * read once, its lines split and indexed by name (as any reader of the file
 * must, to find an entry), then every entry written as the console's read
 * command writes the list: the same document, byte for byte.
 *
 *   bench_floor_capabilities FILE
 *
 * FILE is a capabilities database (NAME:VELCOR:LINUX, a 32-bit and a 64-bit
 * mask; lines starting with '#' are comments). The console's output is a
 * node with its data for every entry, some 590 bytes each, thirty times the
 * database: `cat` of the file is no floor for writing it. The names are
 * taken to need no JSON escapes, as bench_gensystem and the sample system
 * write them. */
#include "floorlist.h"

#include <stdio.h>
#include <stdlib.h>

struct entries {
    size_t count, capacity;
    const char **names;
    size_t *nameLengths;
    uint64_t *masks; /* velcor, linux */
};

static void take(const char **field, const size_t *fieldLength, void *context)
{
    struct entries *e = context;
    uint64_t velcor, linuxSet;
    if (floorParseMask(field[1], fieldLength[1], 8, &velcor) != 0
        || floorParseMask(field[2], fieldLength[2], 16, &linuxSet) != 0)
        return;
    if (e->count == e->capacity) {
        e->capacity *= 2;
        e->names = realloc(e->names, e->capacity * sizeof *e->names);
        e->nameLengths = realloc(e->nameLengths, e->capacity * sizeof *e->nameLengths);
        e->masks = realloc(e->masks, 2 * e->capacity * sizeof *e->masks);
    }
    const size_t i = e->count++;
    e->names[i] = field[0];
    e->nameLengths[i] = fieldLength[0];
    e->masks[2 * i] = velcor;
    e->masks[2 * i + 1] = linuxSet;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fputs("usage: bench_floor_capabilities FILE\n", stderr);
        return 2;
    }
    size_t length;
    char *text = floorReadFile("bench_floor_capabilities", argv[1], &length);

    struct entries e = { 0, 1024, NULL, NULL, NULL };
    e.names = malloc(e.capacity * sizeof *e.names);
    e.nameLengths = malloc(e.capacity * sizeof *e.nameLengths);
    e.masks = malloc(2 * e.capacity * sizeof *e.masks);
    floorSplitLines(text, length, 3, take, &e);

    /* A repeated name keeps its first line. */
    unsigned char *shadowed = malloc(e.count ? e.count : 1);
    floorIndex(e.names, e.nameLengths, e.count, shadowed);

    floorPuts("{\n    \"dialogs\": [\n    ],\n    \"node\": {\n"
              "        \"caption\": \"Users with personal capabilities\",\n        \"children\": [\n");
    int first = 1;
    for (size_t i = 0; i < e.count; ++i) {
        if (shadowed[i])
            continue;
        if (!first)
            floorPuts(",\n");
        first = 0;
        floorPuts("            {\n                \"caption\": \"User with personal capabilities: ");
        floorPut(e.names[i], e.nameLengths[i]);
        floorPuts("\",\n                \"data\": {\n                    \"kind\": \"CapabilitiesElementData\",\n"
                  "                    \"linuxCapabilities\": ");
        floorPutMask(e.masks[2 * i + 1]);
        floorPuts(",\n                    \"name\": \"");
        floorPut(e.names[i], e.nameLengths[i]);
        floorPuts("\",\n                    \"properties\": {\n                    },\n"
                  "                    \"valid\": true,\n                    \"velcorCapabilities\": ");
        floorPutMask(e.masks[2 * i]);
        floorPuts("\n                },\n                \"name\": \"\",\n"
                  "                \"operations\": \"0xe0\",\n                \"title\": \"");
        floorPut(e.names[i], e.nameLengths[i]);
        floorPuts("\",\n                \"type\": \"LocalCapabilitiesUser\"\n            }");
    }
    floorPuts(first ? "        ],\n" : "\n        ],\n");
    floorPuts("        \"data\": null,\n        \"name\": \"LocalCapabilitiesUsers\",\n"
              "        \"operations\": \"0x8\",\n        \"title\": \"Capabilities\",\n"
              "        \"type\": \"LocalCapabilitiesUsers\"\n    },\n    \"tasks\": [\n        {\n"
              "            \"description\": \"Read user list with capabilities\",\n"
              "            \"message\": \"\",\n            \"status\": 2\n        }\n    ]\n}\n");
    const int rc = floorFinish();
    free(shadowed);
    free(e.masks);
    free(e.nameLengths);
    free(e.names);
    free(text);
    return rc;
}
