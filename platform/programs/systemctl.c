/* systemctl: the service manager of the sample system, for the two requests
 * the plug-ins make.
 *
 * The sample system runs no services, so the program keeps each unit's
 * running state in a file under the system root ($TESK_SYSROOT, "/" when
 * unset): /var/lib/systemd-standin/<unit> holds "active" or "inactive" (a
 * missing file means inactive). Every restart is recorded as one line
 * "restart <unit>" appended to /var/lib/systemd-standin/restarts.log.
 *
 *   systemctl is-active UNIT   prints the state; exit 0 when active, else 3
 *   systemctl restart UNIT     marks the unit active and records the restart
 *
 * A unit name must not be empty, contain '/' or start with '.', so that it
 * always names a file inside the state folder.
 *
 * Exit codes: 0 done (is-active: the unit runs), 1 the state could not be
 * read or written (message on standard error), 2 wrong usage or a refused
 * unit name, 3 is-active: the unit does not run. */
#include "filerewrite.h"
#include "sysroot.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define STATE_DIR "/var/lib/systemd-standin"

static const char program[] = "systemctl";

enum { ExitDone = 0, ExitFailed = 1, ExitUsage = 2, ExitInactive = 3 };

static void printUsage(FILE *out)
{
    fprintf(out,
            "Usage: %s is-active UNIT\n"
            "       %s restart UNIT\n"
            "\n"
            "The units' states are kept under $TESK_SYSROOT" STATE_DIR ".\n",
            program, program);
}

static int validUnit(const char *unit)
{
    return unit[0] != '\0' && unit[0] != '.' && strchr(unit, '/') == NULL && strchr(unit, '\n') == NULL;
}

/* The path of STATE_DIR "/<name>" in the system root; NULL after a message. */
static char *statePath(const char *name)
{
    const size_t length = strlen(STATE_DIR) + 1 + strlen(name) + 1;
    char *abs = malloc(length);
    if (!abs) {
        fprintf(stderr, "%s: %s\n", program, strerror(ENOMEM));
        return NULL;
    }
    snprintf(abs, length, "%s/%s", STATE_DIR, name);
    char *path = tesk_sysroot_path(abs);
    if (!path)
        fprintf(stderr, "%s: %s: %s\n", program, abs, strerror(errno));
    free(abs);
    return path;
}

/* Creates the state folder and its parents inside the root. 0, or -1 after
 * printing a message. */
static int makeStateDir(void)
{
    static const char *const dirs[] = {"/var", "/var/lib", STATE_DIR};
    for (size_t i = 0; i < sizeof dirs / sizeof dirs[0]; ++i) {
        char *path = tesk_sysroot_path(dirs[i]);
        if (!path) {
            fprintf(stderr, "%s: %s: %s\n", program, dirs[i], strerror(errno));
            return -1;
        }
        struct stat info;
        if (mkdir(path, 0755) != 0 && (errno != EEXIST || stat(path, &info) != 0 || !S_ISDIR(info.st_mode))) {
            if (errno == EEXIST)
                errno = ENOTDIR;
            fprintf(stderr, "%s: cannot create %s: %s\n", program, path, strerror(errno));
            free(path);
            return -1;
        }
        free(path);
    }
    return 0;
}

static int isActive(const char *unit)
{
    char *path = statePath(unit);
    if (!path)
        return ExitFailed;
    FILE *file = fopen(path, "re");
    if (!file) {
        const int missing = errno == ENOENT;
        if (!missing)
            fprintf(stderr, "%s: cannot read %s: %s\n", program, path, strerror(errno));
        free(path);
        if (!missing)
            return ExitFailed;
        puts("inactive");
        return ExitInactive;
    }
    char text[32];
    const size_t length = fread(text, 1, sizeof text - 1, file);
    const int failed = ferror(file);
    fclose(file);
    if (failed) {
        fprintf(stderr, "%s: cannot read %s\n", program, path);
        free(path);
        return ExitFailed;
    }
    free(path);
    text[length] = '\0';
    const int active = strcmp(text, "active") == 0 || strcmp(text, "active\n") == 0;
    puts(active ? "active" : "inactive");
    return active ? ExitDone : ExitInactive;
}

static int restart(const char *unit)
{
    if (makeStateDir() != 0)
        return ExitFailed;
    char *path = statePath(unit);
    if (!path)
        return ExitFailed;
    static const char active[] = "active\n";
    if (tesk_replace_file(path, active, strlen(active), 0644) != 0) {
        fprintf(stderr, "%s: cannot write %s: %s\n", program, path, strerror(errno));
        free(path);
        return ExitFailed;
    }
    free(path);

    char *logPath = statePath("restarts.log");
    if (!logPath)
        return ExitFailed;
    int result = ExitDone;
    const int fd = open(logPath, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        fprintf(stderr, "%s: cannot open %s: %s\n", program, logPath, strerror(errno));
        result = ExitFailed;
    } else {
        char line[512];
        const int length = snprintf(line, sizeof line, "restart %s\n", unit);
        if (length < 0 || (size_t)length >= sizeof line || write(fd, line, (size_t)length) != length) {
            fprintf(stderr, "%s: cannot write %s\n", program, logPath);
            result = ExitFailed;
        }
        if (close(fd) != 0)
            result = ExitFailed;
    }
    free(logPath);
    return result;
}

int main(int argc, char **argv)
{
    /* Over a file-size limit a write fails with EFBIG instead of killing
     * the program halfway through a rewrite. */
    signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printUsage(stdout);
        return ExitDone;
    }
    if (argc != 3) {
        printUsage(stderr);
        return ExitUsage;
    }
    const char *unit = argv[2];
    if (!validUnit(unit) || strlen(unit) > 255) {
        fprintf(stderr, "%s: refused unit name \"%s\"\n", program, unit);
        return ExitUsage;
    }
    if (strcmp(argv[1], "is-active") == 0)
        return isActive(unit);
    if (strcmp(argv[1], "restart") == 0)
        return restart(unit);
    printUsage(stderr);
    return ExitUsage;
}
