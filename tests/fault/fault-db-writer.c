/* Helper of the killed-writer test: puts category entries into the label
 * database of $TESK_SYSROOT, one after another, for ever ("loop") or once
 * ("once"); exits 1 when a put fails. */
#include <velcor/mic.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int putOne(unsigned i)
{
    catdb_t *db = opencatdb_r();
    if (!db)
        return -1;
    char name[32];
    snprintf(name, sizeof name, "Writer%u", i % 1000);
    catent entry;
    memset(&entry, 0, sizeof entry);
    entry.name = name;
    entry.mask = UINT64_C(1) << (40 + i % 20);
    const int result = putcatent_r(db, &entry);
    closecatdb_r(db);
    return result;
}

int main(int argc, char **argv)
{
    const int loop = argc == 2 && strcmp(argv[1], "loop") == 0;
    if (!loop && !(argc == 2 && strcmp(argv[1], "once") == 0)) {
        fputs("usage: fault-db-writer loop|once\n", stderr);
        return 2;
    }
    for (unsigned i = 0;; ++i) {
        if (putOne(i) != 0) {
            perror("putcatent_r");
            return 1;
        }
        if (!loop)
            return 0;
    }
}
