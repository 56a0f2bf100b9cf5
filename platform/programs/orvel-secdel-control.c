/* orvel-secdel-control: switches the guaranteed deletion of freed blocks of
 * a file system for the sample system, by editing the mount options of its
 * line in the system root's /etc/fstab ($TESK_SYSROOT, "/" when unset).
 *
 *   orvel-secdel-control enable -m MOUNTPOINT -s secdel=N|secdelrnd=N
 *   orvel-secdel-control disable -m MOUNTPOINT
 *
 * The lines of that mount point (other than swap lines; the mount point as
 * fstab spells it, "\040" for a blank, or as it is) lose every option
 * holding the word "secdel" and every empty option; enable then appends the
 * given option. A line left without options gets "defaults" (secdeledit.h). Every other byte of the file stays
 * as it was; the file is replaced through the project's rewrite helper, under
 * the lock "/etc/fstab.lock" that the console's line handler takes too. The
 * real program would also apply the option to the mounted file system; the
 * sample system has none, so the change takes effect at the next mount, as
 * the console says.
 *
 * Exit codes: 0 done, 1 fstab could not be read or written or has no line
 * for the mount point (message on standard error), 2 wrong usage. */
#include "filerewrite.h"
#include "secdeledit.h"
#include "sysroot.h"

#include <ctype.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char program[] = "orvel-secdel-control";
static const char fstabFile[] = "/etc/fstab";
static const char lockFile[] = "/etc/fstab.lock";

enum { ExitDone = 0, ExitFailed = 1, ExitUsage = 2 };

static void printUsage(FILE *out)
{
    fprintf(out,
            "Usage: %s enable -m MOUNTPOINT -s secdel=N|secdelrnd=N\n"
            "       %s disable -m MOUNTPOINT\n"
            "\n"
            "Switches the guaranteed deletion of the file system mounted on MOUNTPOINT\n"
            "in $TESK_SYSROOT/etc/fstab: secdel overwrites freed blocks N times with a\n"
            "signature, secdelrnd with random data (N from 1 to 999999999).\n",
            program, program);
}

static int usageError(const char *text)
{
    fprintf(stderr, "%s: %s\n", program, text);
    printUsage(stderr);
    return ExitUsage;
}

/* "secdel=N" or "secdelrnd=N" with N a decimal from 1 to 999999999. */
static int isSecdelOption(const char *option)
{
    const char *digits = NULL;
    if (strncmp(option, "secdel=", 7) == 0)
        digits = option + 7;
    else if (strncmp(option, "secdelrnd=", 10) == 0)
        digits = option + 10;
    if (!digits || digits[0] < '1' || digits[0] > '9' || strlen(digits) > 9)
        return 0;
    for (const char *c = digits; *c; ++c) {
        if (!isdigit((unsigned char)*c))
            return 0;
    }
    return 1;
}

/* A field of fstab holds no blank and no control character. */
static int isField(const char *text)
{
    if (!*text)
        return 0;
    for (const unsigned char *c = (const unsigned char *)text; *c; ++c) {
        if (isspace(*c) || iscntrl(*c))
            return 0;
    }
    return 1;
}

/* Reads the whole of path into content (NUL-terminated), or fails: an edit
 * of a part read would drop the rest of fstab (tesk_read_whole checks the
 * size and change time against what was read). */
static int readWhole(const char *path, secdel_buffer *content)
{
    char *data = NULL;
    size_t size = 0;
    if (tesk_read_whole(path, &data, &size) != 0)
        return -1;
    content->data = data;
    content->size = size;
    content->capacity = size + 1;
    return 0;
}

int main(int argc, char **argv)
{
    /* A file-size limit makes the write fail with EFBIG, reported below,
     * instead of killing the program half way. */
    signal(SIGXFSZ, SIG_IGN);
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        printUsage(stdout);
        return ExitDone;
    }
    if (argc < 2)
        return usageError("no command given");
    const int enable = strcmp(argv[1], "enable") == 0;
    if (!enable && strcmp(argv[1], "disable") != 0)
        return usageError("the command is enable or disable");

    const char *mountPoint = NULL;
    const char *option = NULL;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc)
            return usageError("an option lacks its value");
        if (strcmp(argv[i], "-m") == 0 && !mountPoint)
            mountPoint = argv[i + 1];
        else if (strcmp(argv[i], "-s") == 0 && enable && !option)
            option = argv[i + 1];
        else
            return usageError("unknown or repeated option");
    }
    if (!mountPoint || !isField(mountPoint))
        return usageError("-m needs a mount point");
    if (enable && (!option || !isSecdelOption(option)))
        return usageError("-s needs secdel=N or secdelrnd=N with N from 1 to 999999999");

    char *path = tesk_sysroot_path(fstabFile);
    char *lockPath = tesk_sysroot_path(lockFile);
    if (!path || !lockPath) {
        fprintf(stderr, "%s: %s\n", program, strerror(errno));
        return ExitFailed;
    }
    int status = ExitFailed;
    secdel_buffer content = {0};
    secdel_buffer edited = {0};
    /* The read and the write are one step against other writers. */
    const int lock = tesk_lock(lockPath);
    if (lock < 0) {
        fprintf(stderr, "%s: cannot lock %s: %s\n", program, lockPath, strerror(errno));
        goto out;
    }
    if (readWhole(path, &content) != 0) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, path, strerror(errno));
        goto unlock;
    }

    int matched = 0;
    if (secdel_edit(content.data ? content.data : "", content.size, mountPoint, enable ? option : NULL, &edited,
                    &matched)
        != 0) {
        fprintf(stderr, "%s: %s\n", program, strerror(errno));
        goto unlock;
    }
    if (!matched) {
        fprintf(stderr, "%s: no file system is mounted on %s in %s\n", program, mountPoint, path);
        goto unlock;
    }
    if (tesk_replace_file(path, edited.data ? edited.data : "", edited.size, 0644) != 0) {
        fprintf(stderr, "%s: cannot write %s: %s\n", program, path, strerror(errno));
        goto unlock;
    }
    status = ExitDone;
unlock:
    tesk_unlock(lock);
out:
    secdel_buffer_free(&content);
    secdel_buffer_free(&edited);
    free(path);
    free(lockPath);
    return status;
}
