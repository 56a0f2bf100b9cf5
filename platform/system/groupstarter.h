#pragma once

#include <QString>
#include <QStringList>

// The console's starter of programs, tesk-run-group: started with a plain
// process start, it puts the program in a process group of its own, has it
// killed when the console dies, gives SIGXFSZ its default back and then
// becomes the program. A QProcess subclass that does this in
// setupChildProcess() makes Qt fork a child that waits for the console's
// word before it goes on, and that waits for ever when the console is
// killed at that moment; the starter leaves nothing behind then.
class GroupStarter
{
public:
    // The starter beside the running program (a build tree), else in the
    // console's private program folder; empty when neither has it.
    static QString path();
    // The starter's arguments for running program with arguments.
    static QStringList arguments(const QString &program, const QStringList &arguments);
    // The exit code with which the starter says the program did not start
    // (after "execvp: " and the system's text on standard error).
    static constexpr int StartFailed = 127;
};
