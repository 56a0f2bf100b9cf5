/* Floor of the clean-memory read: the least its work costs, in C. Reads
 * ROOT/etc/fstab once, splits each line into its fields, resolves every
 * LABEL= and UUID= source through the link ROOT/dev/disk/by-label/NAME or
 * by-uuid/NAME (a link relative to its folder, as udev makes them, made
 * absolute without touching the file system again) and writes each entry
 * as "SOURCE DEVICE MOUNTPOINT TYPE OPTIONS". findmnt stays beside it as
 * the user's reference: it formats a table and resolves nothing.
 *
 *   bench_floor_fstab ROOT
 */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* The absolute form of link (read from the link in folder), lexically. */
static void resolve(const char *folder, const char *link, char *out, size_t size)
{
    char joined[8192];
    if (link[0] == '/')
        snprintf(joined, sizeof joined, "%s", link);
    else
        snprintf(joined, sizeof joined, "%s/%s", folder, link);
    char *parts[256];
    size_t count = 0;
    for (char *save = NULL, *part = strtok_r(joined, "/", &save); part; part = strtok_r(NULL, "/", &save)) {
        if (strcmp(part, ".") == 0)
            continue;
        if (strcmp(part, "..") == 0) {
            if (count > 0)
                --count;
            continue;
        }
        if (count < sizeof parts / sizeof *parts)
            parts[count++] = part;
    }
    size_t used = 0;
    out[0] = '\0';
    for (size_t i = 0; i < count && used < size; ++i)
        used += (size_t)snprintf(out + used, size - used, "/%s", parts[i]);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fputs("usage: bench_floor_fstab ROOT\n", stderr);
        return 2;
    }
    const char *root = argv[1];
    char path[4096];
    snprintf(path, sizeof path, "%s/etc/fstab", root);
    FILE *in = fopen(path, "r");
    if (!in) {
        perror(path);
        return 1;
    }
    char *line = NULL;
    size_t capacity = 0;
    ssize_t length;
    while ((length = getline(&line, &capacity, in)) >= 0) {
        char *fields[6] = {0};
        int count = 0;
        for (char *save = NULL, *field = strtok_r(line, " \t\n", &save); field && count < 6;
             field = strtok_r(NULL, " \t\n", &save))
            fields[count++] = field;
        if (count < 4 || fields[0][0] == '#')
            continue;
        const char *kind = strncmp(fields[0], "LABEL=", 6) == 0  ? "by-label"
                           : strncmp(fields[0], "UUID=", 5) == 0 ? "by-uuid"
                                                                 : NULL;
        char device[4096];
        snprintf(device, sizeof device, "%s", fields[0]);
        if (kind) {
            char folder[32];
            char link[4096];
            snprintf(folder, sizeof folder, "/dev/disk/%s", kind);
            if (snprintf(path, sizeof path, "%s%s/%s", root, folder, strchr(fields[0], '=') + 1) >= (int)sizeof path)
                continue;
            const ssize_t got = readlink(path, link, sizeof link - 1);
            if (got >= 0) {
                link[got] = '\0';
                resolve(folder, link, device, sizeof device);
            }
        }
        printf("%s %s %s %s %s\n", fields[0], device, fields[1], fields[2], fields[3]);
    }
    free(line);
    fclose(in);
    return 0;
}
