#define _GNU_SOURCE
#include "spawngroup.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

/* The child runs on its own small stack in the caller's memory until it
 * becomes the program. It makes raw system calls only: nothing that takes a
 * lock, allocates or goes through a sanitizer's interceptors, which would
 * touch the caller's state. */
#if defined(__clang__) || (defined(__GNUC__) && __GNUC__ >= 8)
#define TESK_NO_SANITIZE __attribute__((no_sanitize("address", "undefined")))
#else
#define TESK_NO_SANITIZE
#endif

enum { ChildStackSize = 64 * 1024, KernelSigsetSize = 8 };

/* The kernel's struct sigaction for rt_sigaction (x86_64 and most others). */
struct kernel_sigaction
{
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)(void);
    unsigned long mask;
};

struct child_args
{
    const struct tesk_spawn *spawn;
    char *const *envp;
    pid_t parent;
    int status_fd;
    sigset_t mask;
};

TESK_NO_SANITIZE static int move_fd(int from, int to)
{
    if (from == to)
        return (int)syscall(SYS_fcntl, to, F_SETFD, 0);
    return (int)syscall(SYS_dup2, from, to);
}

TESK_NO_SANITIZE static void child_fail(const struct child_args *args)
{
    int error = errno;
    syscall(SYS_write, args->status_fd, &error, sizeof error);
    syscall(SYS_exit_group, 127);
}

TESK_NO_SANITIZE static int child_main(void *data)
{
    const struct child_args *args = data;
    /* The child has its own copy of the dispositions: a handler of the
     * caller's must never run here, in memory shared with it. */
    for (int sig = 1; sig < NSIG; ++sig) {
        struct kernel_sigaction action;
        if (sig == SIGKILL || sig == SIGSTOP)
            continue;
        if (syscall(SYS_rt_sigaction, sig, NULL, &action, KernelSigsetSize) != 0)
            continue;
        const int caught = action.handler != SIG_DFL && action.handler != SIG_IGN;
        if (caught || sig == SIGPIPE || sig == SIGXFSZ) {
            struct kernel_sigaction fallback = {SIG_DFL, 0, NULL, 0};
            syscall(SYS_rt_sigaction, sig, &fallback, NULL, KernelSigsetSize);
        }
    }
    syscall(SYS_setpgid, 0, 0);
    syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    /* The caller may have died before the line above. */
    if ((pid_t)syscall(SYS_getppid) != args->parent)
        syscall(SYS_exit_group, 127);
    if (move_fd(args->spawn->stdin_fd, 0) < 0 || move_fd(args->spawn->stdout_fd, 1) < 0
        || move_fd(args->spawn->stderr_fd, 2) < 0)
        child_fail(args);
    syscall(SYS_rt_sigprocmask, SIG_SETMASK, &args->mask, NULL, KernelSigsetSize);
    syscall(SYS_execve, args->spawn->path, args->spawn->argv, args->envp);
    child_fail(args);
    return 127;
}

pid_t tesk_spawn_group(const struct tesk_spawn *spawn, int *error)
{
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        *error = errno;
        return -1;
    }
    void *stack = mmap(NULL, ChildStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        *error = errno;
        close(status[0]);
        close(status[1]);
        return -1;
    }
    struct child_args args;
    args.spawn = spawn;
    args.envp = spawn->envp ? spawn->envp : environ;
    args.parent = getpid();
    args.status_fd = status[1];
    /* No signal reaches the child before it has reset the dispositions. */
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &args.mask);
    /* With CLONE_VFORK this returns once the child runs the program or has
     * ended. */
    const pid_t pid = clone(child_main, (char *)stack + ChildStackSize, CLONE_VM | CLONE_VFORK | SIGCHLD, &args);
    const int clone_error = errno;
    pthread_sigmask(SIG_SETMASK, &args.mask, NULL);
    munmap(stack, ChildStackSize);
    close(status[1]);
    if (pid < 0) {
        close(status[0]);
        *error = clone_error;
        return -1;
    }
    int child_error = 0;
    ssize_t got;
    do {
        got = read(status[0], &child_error, sizeof child_error);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    if (got == (ssize_t)sizeof child_error) {
        while (waitpid(pid, NULL, 0) < 0 && errno == EINTR) { }
        *error = child_error;
        return -1;
    }
    return pid;
}
