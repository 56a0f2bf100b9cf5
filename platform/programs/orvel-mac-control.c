/* orvel-mac-control: the switch of mandatory access control (MAC) for the
 * sample system.
 *
 * The sample system cannot boot, so the program keeps two states in files
 * under the system root ($TESK_SYSROOT, "/" when unset):
 *   /var/lib/orvel/mac-running  whether MAC runs now
 *   /var/lib/orvel/mac-boot     whether MAC is switched on at the next boot
 * Each holds "on" or "off"; a missing file means off. "enable" and "disable"
 * change only the boot setting, as on the real system; "reboot" stands in for
 * restarting the machine and makes the boot setting the running state.
 *
 * Exit codes: 0 done, 1 a state file could not be read or written (message
 * on standard error), 2 wrong usage. */
#include "filerewrite.h"
#include "sysroot.h"

#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#define STATE_DIR "/var/lib/orvel"

static const char program[] = "orvel-mac-control";
static const char runningFile[] = STATE_DIR "/mac-running";
static const char bootFile[] = STATE_DIR "/mac-boot";
/* Writers lock this file, so that a reboot never reads a boot setting that
 * an enable is replacing at the same time. */
static const char lockFile[] = STATE_DIR "/mac.lock";

enum { ExitDone = 0, ExitFailed = 1, ExitUsage = 2 };

static void printUsage(FILE *out)
{
    fprintf(out,
            "Usage: %s COMMAND\n"
            "\n"
            "Commands:\n"
            "  status      print ACTIVE when MAC runs now, else INACTIVE\n"
            "  is-enabled  print ENABLED when MAC is on at the next boot, else DISABLED\n"
            "  enable      switch MAC on at the next boot\n"
            "  disable     switch MAC off at the next boot\n"
            "  reboot      restart the sample system: the boot setting becomes\n"
            "              the running state\n"
            "\n"
            "The states are kept under $TESK_SYSROOT" STATE_DIR ".\n",
            program);
}

/* The path of `abs` in the system root; NULL after printing a message. */
static char *mapped(const char *abs)
{
    char *path = tesk_sysroot_path(abs);
    if (!path)
        fprintf(stderr, "%s: %s: %s\n", program, abs, strerror(errno));
    return path;
}

/* Cuts the white space off both ends of text, in place. */
static char *trimmed(char *text)
{
    static const char blanks[] = " \t\r\n";
    char *word = text + strspn(text, blanks);
    size_t length = strlen(word);
    while (length > 0 && strchr(blanks, word[length - 1]))
        word[--length] = '\0';
    return word;
}

/* Reads the state in `abs` into *on. 0, or -1 after printing a message. */
static int readState(const char *abs, int *on)
{
    char *path = mapped(abs);
    if (!path)
        return -1;
    int result = -1;
    FILE *file = fopen(path, "re");
    if (!file) {
        if (errno == ENOENT) {
            *on = 0;
            result = 0;
        } else {
            fprintf(stderr, "%s: cannot read %s: %s\n", program, path, strerror(errno));
        }
        free(path);
        return result;
    }

    /* A state is one short word; anything longer is not a state. */
    char text[65];
    const size_t length = fread(text, 1, sizeof text - 1, file);
    const int tooLong = length == sizeof text - 1 && fgetc(file) != EOF;
    const int hasNul = memchr(text, '\0', length) != NULL;
    if (ferror(file)) {
        fprintf(stderr, "%s: cannot read %s: %s\n", program, path, strerror(errno));
    } else {
        text[length] = '\0';
        const char *word = trimmed(text);
        const int valid = !tooLong && !hasNul;
        if (valid && strcmp(word, "on") == 0) {
            *on = 1;
            result = 0;
        } else if (valid && strcmp(word, "off") == 0) {
            *on = 0;
            result = 0;
        } else {
            fprintf(stderr, "%s: %s holds neither \"on\" nor \"off\"\n", program, path);
        }
    }
    fclose(file);
    free(path);
    return result;
}

/* Creates the state folder and its parents inside the root (not the root
 * itself). 0, or -1 after printing a message. */
static int makeStateDir(void)
{
    static const char *const dirs[] = {"/var", "/var/lib", STATE_DIR};
    for (size_t i = 0; i < sizeof dirs / sizeof dirs[0]; ++i) {
        char *path = mapped(dirs[i]);
        if (!path)
            return -1;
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

/* Replaces the state in `abs`. 0, or -1 after printing a message. */
static int writeState(const char *abs, int on)
{
    char *path = mapped(abs);
    if (!path)
        return -1;
    const char *text = on ? "on\n" : "off\n";
    const int result = tesk_replace_file(path, text, strlen(text), 0644);
    if (result != 0)
        fprintf(stderr, "%s: cannot write %s: %s\n", program, path, strerror(errno));
    free(path);
    return result;
}

/* Takes the writers' lock. A descriptor, or -1 after printing a message. */
static int lockState(void)
{
    if (makeStateDir() != 0)
        return -1;
    char *path = mapped(lockFile);
    if (!path)
        return -1;
    const int fd = tesk_lock(path);
    if (fd < 0)
        fprintf(stderr, "%s: cannot lock %s: %s\n", program, path, strerror(errno));
    free(path);
    return fd;
}

static int printState(const char *abs, const char *onWord, const char *offWord)
{
    int on = 0;
    if (readState(abs, &on) != 0)
        return ExitFailed;
    puts(on ? onWord : offWord);
    return ExitDone;
}

static int status(void)
{
    return printState(runningFile, "ACTIVE", "INACTIVE");
}

static int isEnabled(void)
{
    return printState(bootFile, "ENABLED", "DISABLED");
}

static int setBoot(int on)
{
    const int lock = lockState();
    if (lock < 0)
        return ExitFailed;
    const int result = writeState(bootFile, on);
    tesk_unlock(lock);
    return result == 0 ? ExitDone : ExitFailed;
}

static int enable(void)
{
    return setBoot(1);
}

static int disable(void)
{
    return setBoot(0);
}

static int reboot(void)
{
    const int lock = lockState();
    if (lock < 0)
        return ExitFailed;
    int on = 0;
    int result = readState(bootFile, &on);
    if (result == 0)
        result = writeState(runningFile, on);
    tesk_unlock(lock);
    return result == 0 ? ExitDone : ExitFailed;
}

static int help(void)
{
    printUsage(stdout);
    return ExitDone;
}

static const struct
{
    const char *name;
    int (*run)(void);
} commands[] = {
    {"status", status}, {"is-enabled", isEnabled}, {"enable", enable}, {"disable", disable}, {"reboot", reboot},
    {"help", help},     {"--help", help},          {"-h", help},
};

int main(int argc, char **argv)
{
    /* Over a file-size limit a write fails with EFBIG instead of killing
     * the program halfway through a rewrite. */
    signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) {
        fprintf(stderr, "%s: no command given\n", program);
        printUsage(stderr);
        return ExitUsage;
    }
    for (size_t i = 0; i < sizeof commands / sizeof commands[0]; ++i) {
        if (strcmp(argv[1], commands[i].name) != 0)
            continue;
        if (argc > 2) {
            fprintf(stderr, "%s: %s takes no arguments\n", program, argv[1]);
            return ExitUsage;
        }
        const int code = commands[i].run();
        if (fflush(stdout) != 0 && code == ExitDone) {
            fprintf(stderr, "%s: cannot write the answer: %s\n", program, strerror(errno));
            return ExitFailed;
        }
        return code;
    }
    fprintf(stderr, "%s: unknown command \"%s\"\n", program, argv[1]);
    printUsage(stderr);
    return ExitUsage;
}
