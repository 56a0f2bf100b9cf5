/*
 * Runs a program in its own process group and collects its output within a time limit. start()
 * builds the argument and environment arrays, makes the pipes, spawns the program and keeps the
 * console's pipe ends. waitForFinished() then alternates between reap(), a poll() on the pipes and
 * the pidfd, and readAvailable(), until the program has ended or the time is up. A descriptor of
 * -1 means closed throughout, so closing twice is harmless and ended pipes drop out of the poll.
 */
#include "programprocess.h"

#include "groupstarter.h"
#include "spawngroup.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives -1 where the system has no pidfd; waitForFinished() then falls back to short sleeps.
int openPidFd(pid_t pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid, 0));
#else
    Q_UNUSED(pid);
    errno = ENOSYS;
    return -1;
#endif
}

// Pipes whose reading end (the console's) is non-blocking; both ends close
// on exec, so the program keeps only the ends it gets as 0, 1 and 2.
bool makePipe(int fds[2], bool nonBlockingRead)
{
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    // readAvailable() reads until EAGAIN, so a blocking end would hold waitForFinished() beyond
    // its time limit.
    if (nonBlockingRead)
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return true;
}

} // namespace

ProgramProcess::~ProgramProcess()
{
    // The negative pid addresses the whole group, children of the program included. Once the
    // program is reaped its number may be reused, so a finished one is not signalled.
    if (m_pid > 0 && !m_finished) {
        ::kill(-m_pid, SIGKILL);
        // Bounded: a program stuck in the kernel must not hold the console;
        // it is left unreaped then.
        QByteArray dropped;
        bool cut = false;
        // A limit of 0 keeps nothing, yet the pipes are still emptied.
        const Sink drop{&dropped, &cut, 0};
        waitForFinished(KillWaitMs, drop, drop);
    }
    closeFd(&m_input);
    closeFd(&m_output);
    closeFd(&m_error);
    closeFd(&m_exitFd);
}

void ProgramProcess::closeFd(int *fd)
{
    if (*fd >= 0)
        ::close(*fd);
    *fd = -1;
}

bool ProgramProcess::start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                           bool input, QString *error)
{
    // A bare name was not found on the search path (SystemRoot::program):
    // run, it would be taken from the working folder.
    if (!program.contains(QLatin1Char('/'))) {
        *error = GroupStarter::startErrorText(ENOENT);
        return false;
    }
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> argumentBytes{path};
    for (const QString &argument : arguments)
        argumentBytes.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    // argv points into argumentBytes, which must stay unchanged until the spawn is done. Program
    // /bin/ls with argument -l gives /bin/ls, -l and the closing null pointer.
    for (QByteArray &argument : argumentBytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> environmentBytes;
    std::vector<char *> envp;
    if (!environment.isEmpty()) {
        for (const QString &entry : environment.toStringList())
            environmentBytes.push_back(entry.toLocal8Bit());
        for (QByteArray &entry : environmentBytes)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
    }

    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    int errorPipe[2] = {-1, -1};
    int nullInput = -1;
    const auto closeAll = [&] {
        for (int *fd :
             {&inputPipe[0], &inputPipe[1], &outputPipe[0], &outputPipe[1], &errorPipe[0], &errorPipe[1], &nullInput})
            closeFd(fd);
    };
    const bool piped
        = (input ? makePipe(inputPipe, false) : (nullInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0)
          && makePipe(outputPipe, true) && makePipe(errorPipe, true);
    if (!piped) {
        *error = GroupStarter::startErrorText(errno);
        // Comes after the error text, because close() may change errno.
        closeAll();
        return false;
    }

    tesk_spawn spawn;
    spawn.path = path.constData();
    spawn.argv = argv.data();
    spawn.envp = envp.empty() ? nullptr : envp.data();
    spawn.stdin_fd = input ? inputPipe[0] : nullInput;
    spawn.stdout_fd = outputPipe[1];
    spawn.stderr_fd = errorPipe[1];
    int spawnError = 0;
    const pid_t pid = tesk_spawn_group(&spawn, &spawnError);
    // The program has its own copies of these ends. If the console kept the writing ends open, its
    // reads would never see the end of the output.
    closeFd(&inputPipe[0]);
    closeFd(&outputPipe[1]);
    closeFd(&errorPipe[1]);
    closeFd(&nullInput);
    if (pid < 0) {
        *error = GroupStarter::startErrorText(spawnError);
        closeAll();
        return false;
    }
    m_pid = pid;
    m_input = inputPipe[1];
    m_output = outputPipe[0];
    m_error = errorPipe[0];
    m_exitFd = openPidFd(pid);
    if (m_exitFd >= 0)
        ::fcntl(m_exitFd, F_SETFD, FD_CLOEXEC);
    return true;
}

void ProgramProcess::closeInput()
{
    closeFd(&m_input);
}

bool ProgramProcess::reap()
{
    // With WNOHANG, waitpid() gives 0 while the program still runs, which counts as not ended. A
    // program killed by SIGKILL yields m_normalExit false and m_exitCode 9.
    int status = 0;
    pid_t got;
    do {
        got = ::waitpid(m_pid, &status, WNOHANG);
    } while (got < 0 && errno == EINTR);
    if (got != m_pid)
        return false;
    m_finished = true;
    m_normalExit = WIFEXITED(status);
    m_exitCode = m_normalExit ? WEXITSTATUS(status) : (WIFSIGNALED(status) ? WTERMSIG(status) : -1);
    return true;
}

void ProgramProcess::readAvailable(int *fd, const Sink &sink)
{
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(*fd, buffer, sizeof buffer);
        if (got > 0) {
            // With a limit of 100 and 90 bytes kept, a read of 30 appends 10 and sets cut; later
            // reads append nothing. Reading goes on regardless, so the program does not block on a
            // full pipe.
            const int room = sink.limit - sink.kept->size();
            if (got > room) {
                sink.kept->append(buffer, qMax(0, room));
                *sink.cut = true;
            } else {
                sink.kept->append(buffer, int(got));
            }
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        // The end (0), or nothing more for now (EAGAIN).
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            closeFd(fd);
        return;
    }
}

bool ProgramProcess::waitForFinished(int waitMs, const Sink &output, const Sink &error)
{
    if (m_pid <= 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (!m_finished) {
        // Looked at before the time limit, so that even a waitMs of 0 notices a program that has
        // already ended.
        if (reap())
            break;
        const qint64 left = qint64(waitMs) - timer.elapsed();
        if (left <= 0)
            break;
        pollfd fds[3];
        nfds_t count = 0;
        // A pipe at its end would make poll() return at once in every round; readAvailable() has
        // closed it by then, which leaves it out here.
        for (int fd : {m_output, m_error, m_exitFd}) {
            if (fd >= 0)
                fds[count++] = pollfd{fd, POLLIN, 0};
        }
        // Without a pidfd (an old kernel) the end is looked for now and then.
        const int slice = m_exitFd >= 0 ? int(left) : int(qMin<qint64>(left, 10));
        if (::poll(fds, count, slice) < 0 && errno != EINTR)
            break;
        // No need to look at revents: a pipe with nothing to read just gives EAGAIN.
        if (m_output >= 0)
            readAvailable(&m_output, output);
        if (m_error >= 0)
            readAvailable(&m_error, error);
    }
    // Output written between the last read and the program's end is still in the pipes and is
    // fetched here.
    if (m_finished) {
        if (m_output >= 0)
            readAvailable(&m_output, output);
        if (m_error >= 0)
            readAvailable(&m_error, error);
    }
    return m_finished;
}
