/* qim-init-fs: re-initialises the file-system labels after the set of MAC
 * levels has changed. The sample system has no labelled file systems, so the
 * stand-in records each run, one line with the time, in
 * $TESK_SYSROOT/var/lib/qim/init-fs.log.
 *
 * A program of its own, not a script: it runs nothing (no shell, no date,
 * no mkdir), so that with a system root nothing of the host is started.
 *
 * Exit codes: 0 done, 1 the record could not be written, 2 wrong usage. */
#define _GNU_SOURCE
#include "filerewrite.h"
#include "sysroot.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char program[] = "qim-init-fs";

/* Makes the folders down to dir (a path inside the root). */
static int makeFolders(char *dir)
{
    for (char *p = dir + 1;; ++p) {
        if (*p != '/' && *p != '\0')
            continue;
        const char c = *p;
        *p = '\0';
        const int failed = mkdir(dir, 0755) != 0 && errno != EEXIST;
        *p = c;
        if (failed)
            return -1;
        if (c == '\0')
            return 0;
    }
}

int main(int argc, char **argv)
{
    (void)argv;
    /* Over a file-size limit a write fails instead of killing the program. */
    signal(SIGXFSZ, SIG_IGN);
    if (argc != 1) {
        fprintf(stderr, "%s: takes no arguments\nUsage: %s\n", program, program);
        return 2;
    }
    char *dir = tesk_sysroot_path("/var/lib/qim");
    char *log = tesk_sysroot_path("/var/lib/qim/init-fs.log");
    if (!dir || !log) {
        fprintf(stderr, "%s: %s\n", program, strerror(errno));
        return 1;
    }
    int status = 1;
    if (makeFolders(dir) != 0) {
        fprintf(stderr, "%s: cannot create %s: %s\n", program, dir, strerror(errno));
        goto out;
    }
    char line[128];
    const time_t now = time(NULL);
    struct tm utc;
    if (!gmtime_r(&now, &utc)
        || strftime(line, sizeof line, "%Y-%m-%dT%H:%M:%SZ file-system labels re-initialised\n", &utc) == 0) {
        fprintf(stderr, "%s: no time\n", program);
        goto out;
    }
    /* One short line in append mode, in one write: concurrent runs never
     * mix their records. */
    const int fd = tesk_open_shared(log, O_WRONLY | O_APPEND, 0644);
    const size_t length = strlen(line);
    if (fd < 0 || write(fd, line, length) != (ssize_t)length) {
        fprintf(stderr, "%s: cannot write %s: %s\n", program, log, strerror(errno));
        if (fd >= 0)
            close(fd);
        goto out;
    }
    if (close(fd) != 0) {
        fprintf(stderr, "%s: cannot write %s: %s\n", program, log, strerror(errno));
        goto out;
    }
    status = 0;
out:
    free(dir);
    free(log);
    return status;
}
