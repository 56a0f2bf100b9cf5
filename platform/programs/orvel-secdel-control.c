/* orvel-secdel-control: switches the guaranteed deletion of freed blocks of
 * a file system for the sample system, by editing the mount options of its
 * line in the system root's /etc/fstab ($TESK_SYSROOT, "/" when unset).
 *
 *   orvel-secdel-control enable -m MOUNTPOINT -s secdel=N|secdelrnd=N
 *   orvel-secdel-control disable -m MOUNTPOINT
 *
 * The lines of that mount point (other than swap lines) lose every option
 * holding the word "secdel"; enable then appends the given option. A line
 * left without options gets "defaults". Every other byte of the file stays
 * as it was; the file is replaced through the project's rewrite helper, under
 * the lock "/etc/fstab.lock" that the console's line handler takes too. The
 * real program would also apply the option to the mounted file system; the
 * sample system has none, so the change takes effect at the next mount, as
 * the console says.
 *
 * Exit codes: 0 done, 1 fstab could not be read or written or has no line
 * for the mount point (message on standard error), 2 wrong usage. */
#include "filerewrite.h"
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

struct Buffer {
    char *data;
    size_t size;
    size_t capacity;
};

static int append(struct Buffer *buffer, const char *data, size_t size)
{
    if (buffer->size + size + 1 > buffer->capacity) {
        size_t capacity = buffer->capacity ? buffer->capacity : 4096;
        while (buffer->size + size + 1 > capacity)
            capacity *= 2;
        char *grown = realloc(buffer->data, capacity);
        if (!grown)
            return -1;
        buffer->data = grown;
        buffer->capacity = capacity;
    }
    memcpy(buffer->data + buffer->size, data, size);
    buffer->size += size;
    buffer->data[buffer->size] = '\0';
    return 0;
}

static int readWhole(const char *path, struct Buffer *content)
{
    FILE *file = fopen(path, "re");
    if (!file)
        return -1;
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        if (append(content, chunk, got) != 0) {
            fclose(file);
            errno = ENOMEM;
            return -1;
        }
    }
    const int failed = ferror(file);
    fclose(file);
    if (failed) {
        errno = EIO;
        return -1;
    }
    if (append(content, "", 0) != 0) {
        errno = ENOMEM;
        return -1;
    }
    return 0;
}

/* The options of one line with every "secdel" option dropped and `option`
 * (when not NULL) appended; "defaults" when none is left. */
static int editOptions(const char *options, size_t length, const char *option, struct Buffer *out)
{
    size_t written = 0;
    size_t start = 0;
    while (start <= length) {
        size_t end = start;
        while (end < length && options[end] != ',')
            ++end;
        const size_t size = end - start;
        int drop = size == 0 && length == 0;
        /* The word anywhere in the option, as the console reads it. */
        for (size_t i = start; !drop && i + 6 <= end; ++i)
            drop = memcmp(options + i, "secdel", 6) == 0;
        if (!drop) {
            if ((written && append(out, ",", 1) != 0) || append(out, options + start, size) != 0)
                return -1;
            ++written;
        }
        start = end + 1;
    }
    if (option) {
        if ((written && append(out, ",", 1) != 0) || append(out, option, strlen(option)) != 0)
            return -1;
        ++written;
    }
    if (!written && append(out, "defaults", 8) != 0)
        return -1;
    return 0;
}

/* Splits line (without its line feed) into up to four fields; returns how
 * many were found and their offsets and lengths. A comment has none. */
static int fields(const char *line, size_t length, size_t offsets[4], size_t lengths[4])
{
    size_t at = 0;
    int found = 0;
    while (found < 4) {
        while (at < length && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        if (at == length || (found == 0 && line[at] == '#'))
            break;
        offsets[found] = at;
        while (at < length && line[at] != ' ' && line[at] != '\t')
            ++at;
        lengths[found] = at - offsets[found];
        ++found;
    }
    return found;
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
    struct Buffer content = {0};
    struct Buffer edited = {0};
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
    size_t start = 0;
    while (start < content.size) {
        const char *lf = memchr(content.data + start, '\n', content.size - start);
        const size_t end = lf ? (size_t)(lf - content.data) : content.size;
        const char *line = content.data + start;
        const size_t length = end - start;
        size_t offsets[4], lengths[4];
        const int found = fields(line, length, offsets, lengths);
        int edit = found >= 3 && lengths[1] == strlen(mountPoint)
            && memcmp(line + offsets[1], mountPoint, lengths[1]) == 0
            && !(lengths[2] == 4 && memcmp(line + offsets[2], "swap", 4) == 0);
        int failed = 0;
        if (edit) {
            ++matched;
            /* Without an options field the new one follows the type. */
            const size_t optionsAt = found == 4 ? offsets[3] : offsets[2] + lengths[2];
            const size_t optionsLength = found == 4 ? lengths[3] : 0;
            failed = append(&edited, line, optionsAt) != 0 || (found < 4 && append(&edited, "\t", 1) != 0)
                || editOptions(line + optionsAt, optionsLength, enable ? option : NULL, &edited) != 0
                || append(&edited, line + optionsAt + optionsLength, length - optionsAt - optionsLength) != 0;
        } else {
            failed = append(&edited, line, length) != 0;
        }
        if (!failed && lf)
            failed = append(&edited, "\n", 1) != 0;
        if (failed) {
            fprintf(stderr, "%s: %s\n", program, strerror(ENOMEM));
            goto unlock;
        }
        start = end + 1;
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
    free(content.data);
    free(edited.data);
    free(path);
    free(lockPath);
    return status;
}
