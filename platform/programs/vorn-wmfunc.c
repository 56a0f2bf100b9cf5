/* vorn-wmfunc: the desktop's request program of the sample system.
 *
 * The real program asks the desktop to do things such as rebooting the
 * machine. The sample system must never reboot anything, so this stand-in
 * only records each request as one line "<request> XDG_RUNTIME_DIR=<value>"
 * appended to $TESK_SYSROOT/var/lib/vorn-wmfunc/requests.log.
 *
 * Exit codes: 0 recorded, 1 the record could not be written, 2 wrong usage. */
#include "sysroot.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define STATE_DIR "/var/lib/vorn-wmfunc"

static const char program[] = "vorn-wmfunc";

static int makeStateDir(void)
{
    static const char *const dirs[] = {"/var", "/var/lib", STATE_DIR};
    for (size_t i = 0; i < sizeof dirs / sizeof dirs[0]; ++i) {
        char *path = tesk_sysroot_path(dirs[i]);
        if (!path)
            return -1;
        struct stat info;
        const int failed
            = mkdir(path, 0755) != 0 && (errno != EEXIST || stat(path, &info) != 0 || !S_ISDIR(info.st_mode));
        if (failed)
            fprintf(stderr, "%s: cannot create %s: %s\n", program, path, strerror(errno));
        free(path);
        if (failed)
            return -1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    /* Over a file-size limit a write fails with EFBIG instead of killing
     * the program halfway through a rewrite. */
    signal(SIGXFSZ, SIG_IGN);
    if (argc != 2 || strchr(argv[1], '\n') != NULL) {
        fprintf(stderr, "Usage: %s REQUEST\n", program);
        return 2;
    }
    if (makeStateDir() != 0)
        return 1;
    char *path = tesk_sysroot_path(STATE_DIR "/requests.log");
    if (!path)
        return 1;
    const char *runtimeDir = getenv("XDG_RUNTIME_DIR");
    int result = 0;
    FILE *log = fopen(path, "ae");
    if (!log) {
        fprintf(stderr, "%s: cannot open %s: %s\n", program, path, strerror(errno));
        result = 1;
    } else {
        if (fprintf(log, "%s XDG_RUNTIME_DIR=%s\n", argv[1], runtimeDir ? runtimeDir : "(unset)") < 0)
            result = 1;
        if (fclose(log) != 0)
            result = 1;
        if (result != 0)
            fprintf(stderr, "%s: cannot write %s\n", program, path);
    }
    free(path);
    return result;
}
