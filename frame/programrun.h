#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class AbstractTask;

// Runs an outside program and reports its outcome, from inside a task's
// run() or wherever a plug-in starts a program.
//
// Every run is bounded and leaves nothing behind:
// - the program is looked up inside the system root only (SystemRoot::program),
//   so a copy of a system never starts the host's programs;
// - it runs in a process group of its own; when it ends, the group is
//   killed, so children it left behind go with it; when it does not finish
//   in time, the group gets SIGTERM, then SIGKILL after a second; it gets
//   SIGKILL when the console dies. ProgramProcess starts it so, without a
//   copy of the console's memory and without a starter program (a run is
//   mostly the start of its program);
// - at most the first 64 KiB of each output stream are kept (the rest is
//   read and dropped), and the result says when a stream was cut.
//
// The process lives only inside the call. The messages name the program as
// it was started (the path inside the root), its arguments joined by single
// spaces, and the failure in QProcess's words ("execvp: " and the system's
// text, "Process operation timed out", "Process crashed"), or the exit code
// and the program's standard error (local 8-bit, up to its first NUL byte);
// they are translated in the context QObject.
class ProgramRun
{
public:
    // How long the tasks wait for a program to start and to finish. The
    // environment variable TESK_PROGRAM_WAIT_MS, when it holds a positive
    // number, replaces it (for rehearsals and the fault tests).
    static constexpr int DefaultWaitMs = 30000;
    static int defaultWaitMs();
    // How much of each output stream a run keeps.
    static constexpr int OutputLimit = 64 * 1024;
    // How long a program that did not finish in time has after SIGTERM.
    static constexpr int TerminateGraceMs = 1000;

    struct Options
    {
        int waitMs = defaultWaitMs();
        // ReadWrite gives the program an input pipe, ReadOnly none.
        QIODevice::OpenMode mode = QIODevice::ReadWrite;
        // Close the program's input right after the start, so that one that
        // reads it sees its end instead of waiting for ever.
        bool closeInput = false;
        // The program's environment; empty: the process's own.
        QProcessEnvironment environment;
    };

    struct Result
    {
        QString program; // as started: the path inside the root
        QStringList arguments;
        bool started = false;
        bool finished = false; // ended by itself within the wait
        bool normalExit = false;
        int exitCode = -1;         // when finished; a crash gives the signal number
        QString errorString;       // the first failure in QProcess's words
        QByteArray standardOutput; // at most OutputLimit bytes each
        QByteArray standardError;
        bool standardOutputCut = false;
        bool standardErrorCut = false;

        // Started, finished in time, exited normally with code 0.
        bool succeeded() const { return started && finished && normalExit && exitCode == 0; }
        // The standard error as the messages show it: local 8-bit up to its
        // first NUL byte, with a note when it was cut.
        QString errorText() const;
    };

    // The note that follows a stream's text in a message when only its
    // first OutputLimit bytes were kept: "(only the first 64 KiB of the
    // output are shown)".
    static QString cutNote();

    static Result run(const QString &program, const QStringList &arguments, const Options &options);
    static Result run(const QString &program, const QStringList &arguments)
    {
        return run(program, arguments, Options());
    }

    // Follow-up variant: the task's change is already made and its status
    // set. Runs the program read-write and waits up to waitMs for it. Not
    // finished in time, or not exited normally: status 3 and the "Not
    // finished" message. Then a non-zero exit code gives status 3 and the
    // "Exit code" message, which replaces the former; a program that could
    // not be started keeps its "Not finished" message with the start error.
    // Otherwise the status and message stay as they were.
    static void runFollowUp(AbstractTask *task, const QString &program, const QStringList &arguments,
                            int waitMs = defaultWaitMs());

    // Decisive variant: the program's outcome is the task's. Runs it
    // read-only; not started within waitMs: status 1, "Not started"; not
    // finished within waitMs or not exited normally: status 1, "Not
    // finished"; a non-zero exit code: status 1, "Exit code"; exit code 0:
    // status 2. Returns whether the task ended with status 2.
    static bool runDecisive(AbstractTask *task, const QString &program, const QStringList &arguments,
                            int waitMs = defaultWaitMs());

    // "Process: \"%1 %2\". Error: %3.\n\"Not started\""
    static QString notStartedMessage(const QString &program, const QStringList &arguments, const QString &error);
    // "Process: \"%1 %2\". Error: %3.\n\"Not finished\""
    static QString notFinishedMessage(const QString &program, const QStringList &arguments, const QString &error);
    // "Process: \"%1 %2\". Exit code: %3.\n\"%4\"", trimmed of surrounding
    // white space.
    static QString exitCodeMessage(const QString &program, const QStringList &arguments, int exitCode,
                                   const QByteArray &standardError);
    static QString exitCodeMessage(const Result &result);
};
