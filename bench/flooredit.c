/* Floor of an update of one entry of a line database: the same edit of the
 * same file, in C, as safely as the console makes it. Reads FILE once,
 * replaces the first line that starts with PREFIX by LINE, writes the whole
 * text to a temporary file beside it, syncs it, renames it over FILE and
 * syncs the folder.
 *
 *   bench_floor_edit FILE PREFIX LINE
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc != 4) {
        fputs("usage: bench_floor_edit FILE PREFIX LINE\n", stderr);
        return 2;
    }
    const char *file = argv[1];
    const char *prefix = argv[2];
    const char *replacement = argv[3];
    const int in = open(file, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0) {
        perror(file);
        return 1;
    }
    char *text = malloc((size_t)st.st_size + 1);
    size_t length = 0;
    for (ssize_t got; text && (got = read(in, text + length, (size_t)st.st_size - length)) > 0;)
        length += (size_t)got;
    close(in);
    if (!text) {
        fputs("bench_floor_edit: out of memory\n", stderr);
        return 1;
    }
    text[length] = '\0';
    const size_t prefixLength = strlen(prefix);
    size_t start = 0;
    while (start < length && strncmp(text + start, prefix, prefixLength) != 0) {
        const char *next = memchr(text + start, '\n', length - start);
        start = next ? (size_t)(next - text) + 1 : length;
    }
    if (start == length) {
        fprintf(stderr, "bench_floor_edit: no line starts with \"%s\"\n", prefix);
        return 1;
    }
    const char *lineEnd = memchr(text + start, '\n', length - start);
    const size_t end = lineEnd ? (size_t)(lineEnd - text) : length;

    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.floor-XXXXXX", file);
    const int out = mkstemp(temporary);
    if (out < 0) {
        perror(temporary);
        return 1;
    }
    const size_t replacementLength = strlen(replacement);
    if (write(out, text, start) != (ssize_t)start
        || write(out, replacement, replacementLength) != (ssize_t)replacementLength
        || write(out, text + end, length - end) != (ssize_t)(length - end) || fchmod(out, st.st_mode & 07777) != 0
        || fsync(out) != 0 || close(out) != 0 || rename(temporary, file) != 0) {
        perror(file);
        unlink(temporary);
        return 1;
    }
    char folderPath[4096];
    snprintf(folderPath, sizeof folderPath, "%s", file);
    const int folder = open(dirname(folderPath), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    free(text);
    return 0;
}
