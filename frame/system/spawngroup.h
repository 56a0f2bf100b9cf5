/* Starting a program in a process group of its own, without a copy of the
 * caller's memory. */
#pragma once

#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct tesk_spawn
{
    const char *path;  /* the program: a path, run as it is */
    char *const *argv; /* NULL-terminated, argv[0] included */
    char *const *envp; /* NULL-terminated; NULL: the caller's environment */
    int stdin_fd;      /* become the program's 0, 1 and 2 */
    int stdout_fd;
    int stderr_fd;
};

/* Starts spawn->path as the leader of a new process group. The program gets
 * SIGKILL when the calling thread ends (PR_SET_PDEATHSIG), the default
 * actions of every signal the caller handles, SIGPIPE and SIGXFSZ (which the
 * console ignores), and the caller's signal mask. The child shares the
 * caller's memory until it becomes the program (as posix_spawn does), so
 * starting costs no copy of a large process.
 *
 * Returns the program's process id, which is also its group's. On a failed
 * start returns -1 with *error set to the errno of the failure (the one of
 * execve when the program could not be run; the child is reaped then). */
pid_t tesk_spawn_group(const struct tesk_spawn *spawn, int *error);

#ifdef __cplusplus
}
#endif
