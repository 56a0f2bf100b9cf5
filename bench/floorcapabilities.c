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

static void take(const char **field, const size_t *fieldLength, void *context)
{
    uint64_t velcor, linuxSet;
    if (floorParseMask(field[1], fieldLength[1], 8, &velcor) != 0
        || floorParseMask(field[2], fieldLength[2], 16, &linuxSet) != 0)
        return;
    floorEntriesAdd(context, field[0], fieldLength[0], velcor, linuxSet);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fputs("usage: bench_floor_capabilities FILE\n", stderr);
        return 2;
    }
    size_t length;
    char *text = floorReadFile("bench_floor_capabilities", argv[1], &length);

    struct floorEntries e; /* key: the name; velcor, linux */
    floorEntriesInit(&e);
    floorSplitLines(text, length, 3, take, &e);
    /* A repeated name keeps its first line. */
    unsigned char *shadowed = floorEntriesIndex(&e);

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
        floorPut(e.keys[i], e.keyLengths[i]);
        floorPuts("\",\n                \"data\": {\n                    \"kind\": \"CapabilitiesElementData\",\n"
                  "                    \"linuxCapabilities\": ");
        floorPutMask(e.masks[2 * i + 1]);
        floorPuts(",\n                    \"name\": \"");
        floorPut(e.keys[i], e.keyLengths[i]);
        floorPuts("\",\n                    \"properties\": {\n                    },\n"
                  "                    \"valid\": true,\n                    \"velcorCapabilities\": ");
        floorPutMask(e.masks[2 * i]);
        floorPuts("\n                },\n                \"name\": \"\",\n"
                  "                \"operations\": \"0xe0\",\n                \"title\": \"");
        floorPut(e.keys[i], e.keyLengths[i]);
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
    floorEntriesFree(&e);
    free(text);
    return rc;
}
