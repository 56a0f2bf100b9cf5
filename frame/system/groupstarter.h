#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;

// The console's starter of programs, tesk-run-group: started with a plain
// process start, it puts the program in a process group of its own, has it
// killed when the console dies, gives SIGXFSZ its default back and then
// becomes the program. A QProcess subclass that does this in
// setupChildProcess() makes Qt fork a child that waits for the console's
// word before it goes on, and that waits for ever when the console is
// killed at that moment; the starter leaves nothing behind then. Where the
// starter is not installed, such a subclass is the fallback.
class GroupStarter
{
public:
    // The starter beside the running program (a build tree), else in the
    // console's private program folder; empty when neither has it.
    static QString path();
    // A process object for start(): a plain one when the starter is there,
    // else the subclass.
    static std::unique_ptr<QProcess> newProcess();
    // Starts program (a path) with arguments in process, made by
    // newProcess(). False, with *error in the words of a failed start
    // ("execvp: " and the system's text), when program is not executable;
    // otherwise wait for the start as for any process.
    static bool start(QProcess &process, const QString &program, const QStringList &arguments, QIODevice::OpenMode mode,
                      QString *error);
    // The exit code with which the starter says the program did not start
    // after all (after "execvp: " and the system's text on standard error).
    static constexpr int StartFailed = 127;
    // "execvp: " and the system's text of error, as a failed start says it.
    static QString startErrorText(int error);
};
