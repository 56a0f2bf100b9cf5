// Opens the label database and looks every person up once by name, as a
// whole process, to set against bench_floor_index (the file read once, split
// and indexed by name).
//
//   bench_labellookup ROOT COUNT
//
// ROOT is a system root made by bench_gensystem; the names looked up are
// u000000 to u(COUNT-1), made and looked up one by one as the floor does.
// Exit code 1 when a name is missing or the open fails.
#include <velcor/mic.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: bench_labellookup ROOT COUNT\n", stderr);
        return 2;
    }
    ::setenv("TESK_SYSROOT", argv[1], 1);
    const long count = std::strtol(argv[2], nullptr, 10);
    macdb_t *db = openmacdb_r();
    if (!db) {
        std::perror("bench_labellookup: openmacdb_r");
        return 1;
    }
    long found = 0;
    for (long i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "u%06ld", i);
        if (macent *entry = getmacnam_r(db, name)) {
            found += 1 + entry->max.level;
            freemacent_r(entry);
        }
    }
    closemacdb_r(db);
    std::printf("%ld\n", found);
    return found >= count ? 0 : 1;
}
