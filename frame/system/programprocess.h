#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program started in a process group of its own (tesk_spawn_group), with
// pipes for its output and, on request, its input. The caller waits for it
// with a time limit and takes its output as it comes; the object never
// leaves the program running: its destructor kills the group and reaps the
// program (waiting a second at most).
//
// It takes the place of QProcess for the console's program runs: a QProcess
// start copies the console's memory (fork) and needs a starter program for
// the group, which made each run start two programs.
class ProgramProcess
{
public:
    // Where output goes as it is read: at most `limit` bytes are kept, the
    // rest is read and dropped and `cut` set.
    struct Sink
    {
        QByteArray *kept;
        bool *cut;
        int limit;
    };

    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess &) = delete;
    ProgramProcess &operator=(const ProgramProcess &) = delete;

    // Starts program (a path) with arguments; environment empty: the
    // process's own. With input, the program's standard input is a pipe
    // (closeInput() ends it), else /dev/null. False with *error in the words
    // of a failed start ("execvp: " and the system's text).
    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment, bool input,
               QString *error);
    pid_t processId() const { return m_pid; }
    void closeInput();

    // Reads output into the sinks until the program has ended (true) or
    // waitMs have passed (false). Sleeps in poll() meanwhile. When the
    // program has ended, what its output pipes hold at that moment is read
    // too; a child it left that still holds them is not waited for.
    bool waitForFinished(int waitMs, const Sink &output, const Sink &error);
    bool hasFinished() const { return m_finished; }
    // Meaningful once finished: a crash gives the signal's number.
    bool normalExit() const { return m_normalExit; }
    int exitCode() const { return m_exitCode; }

private:
    // How long the destructor waits for a program it kills.
    static constexpr int KillWaitMs = 1000;

    // Takes the program's end when it has ended; never waits.
    bool reap();
    void readAvailable(int *fd, const Sink &sink);
    static void closeFd(int *fd);

    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    int m_error = -1;
    int m_exitFd = -1; // a pidfd, readable when the program has ended
    bool m_finished = false;
    bool m_normalExit = false;
    int m_exitCode = -1;
};
