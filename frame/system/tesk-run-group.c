/* tesk-run-group: starts a program for the console in a process group of its
 * own that ends when the console dies.
 *
 *     tesk-run-group CONSOLE-PID PROGRAM [ARGUMENT...]
 *
 * The console starts this helper with a plain process start, which never
 * leaves a half-started child behind when the console is killed at that
 * moment; the helper then leads a new process group, asks for SIGKILL when
 * its parent dies, checks that the parent is still the console (it may have
 * died before that), gives SIGXFSZ its default back (the console ignores it)
 * and replaces itself with PROGRAM. When PROGRAM cannot be started it writes
 * "execvp: " and the system's text to standard error and exits with 127. */
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: tesk-run-group CONSOLE-PID PROGRAM [ARGUMENT...]\n");
        return 127;
    }
    char *end = NULL;
    const long console = strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || console <= 0) {
        fprintf(stderr, "tesk-run-group: \"%s\" is not a process id\n", argv[1]);
        return 127;
    }
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != (pid_t)console)
        return 127;
    signal(SIGXFSZ, SIG_DFL);
    execv(argv[2], argv + 2);
    fprintf(stderr, "execvp: %s\n", strerror(errno));
    return 127;
}
