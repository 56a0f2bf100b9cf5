#pragma once

#include <QString>
#include <QStringList>

class AbstractTask;

// Runs an outside program from inside a task's run() and reports its outcome
// through the task's status and message.
//
// The process object lives only inside the call: it has no parent and is
// destroyed when the call returns, which ends a program still running. The
// messages name the program, its arguments joined by single spaces, and
// QProcess::errorString(), or the exit code and the program's standard error
// (local 8-bit, up to its first NUL byte); they are translated in the
// context QObject.
class ProgramRun
{
public:
    // How long the tasks wait for a program to start and to finish.
    static constexpr int DefaultWaitMs = 30000;

    // Follow-up variant: the task's change is already made and its status
    // set. Runs the program read-write and waits up to waitMs for it. Not
    // finished in time, or not exited normally: status 3 and the "Not
    // finished" message. Then a non-zero exit code gives status 3 and the
    // "Exit code" message, which replaces the former; a program that could
    // not be started keeps its "Not finished" message with the start error.
    // Otherwise the status and message stay as they were.
    static void runFollowUp(AbstractTask *task, const QString &program, const QStringList &arguments,
                            int waitMs = DefaultWaitMs);

    // Decisive variant: the program's outcome is the task's. Runs it
    // read-only; not started within waitMs: status 1, "Not started"; not
    // finished within waitMs or not exited normally: status 1, "Not
    // finished"; a non-zero exit code: status 1, "Exit code"; exit code 0:
    // status 2. Returns whether the task ended with status 2.
    static bool runDecisive(AbstractTask *task, const QString &program, const QStringList &arguments,
                            int waitMs = DefaultWaitMs);

    // "Process: \"%1 %2\". Error: %3.\n\"Not started\""
    static QString notStartedMessage(const QString &program, const QStringList &arguments, const QString &error);
    // "Process: \"%1 %2\". Error: %3.\n\"Not finished\""
    static QString notFinishedMessage(const QString &program, const QStringList &arguments, const QString &error);
    // "Process: \"%1 %2\". Exit code: %3.\n\"%4\"", trimmed of surrounding
    // white space.
    static QString exitCodeMessage(const QString &program, const QStringList &arguments, int exitCode,
                                   const QByteArray &standardError);
};
