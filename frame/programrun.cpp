#include "programrun.h"

#include "abstracttask.h"
#include "programprocess.h"
#include "systemroot.h"

#include <QCoreApplication>

#include <signal.h>

namespace {

QString joined(const QStringList &arguments)
{
    return arguments.join(QLatin1Char(' '));
}

// The program's standard error as the messages show it: up to its first NUL
// byte, in the local 8-bit encoding.
QString errorOutput(const QByteArray &standardError)
{
    const int nul = standardError.indexOf('\0');
    return QString::fromLocal8Bit(nul < 0 ? standardError : standardError.left(nul));
}

// The texts Qt's process object gives these failures, translated by Qt's
// own catalog in its context, so that the messages read as they did when
// the runs went through QProcess. (Not literals in the call: they are Qt's
// texts, not entries of this project's catalogs.)
const char qtProcessContext[] = "QProcess";
const char qtTimedOut[] = "Process operation timed out";
const char qtCrashed[] = "Process crashed";

QString timedOutText()
{
    return QCoreApplication::translate(qtProcessContext, qtTimedOut);
}

QString crashedText()
{
    return QCoreApplication::translate(qtProcessContext, qtCrashed);
}

void signalGroup(qint64 group, int signalNumber)
{
    if (group > 0)
        ::kill(-pid_t(group), signalNumber);
}

} // namespace

int ProgramRun::defaultWaitMs()
{
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("TESK_PROGRAM_WAIT_MS", &ok);
    return ok && wait > 0 ? wait : DefaultWaitMs;
}

QString ProgramRun::cutNote()
{
    return QCoreApplication::translate("QObject", "(only the first %1 KiB of the output are shown)")
        .arg(OutputLimit / 1024);
}

QString ProgramRun::Result::errorText() const
{
    QString text = errorOutput(standardError);
    if (standardErrorCut)
        text += QLatin1Char('\n') + cutNote();
    return text;
}

ProgramRun::Result ProgramRun::run(const QString &program, const QStringList &arguments, const Options &options)
{
    Result result;
    result.program = SystemRoot::program(program);
    result.arguments = arguments;

    // In a process group of its own, reading the output as it comes inside
    // the waits, so that a program that writes without end fills neither
    // the pipe nor the memory.
    ProgramProcess process;
    const ProgramProcess::Sink output{&result.standardOutput, &result.standardOutputCut, OutputLimit};
    const ProgramProcess::Sink error{&result.standardError, &result.standardErrorCut, OutputLimit};
    if (!process.start(result.program, arguments, options.environment, options.mode & QIODevice::WriteOnly,
                       &result.errorString))
        return result;
    result.started = true;
    const qint64 group = process.processId();
    if (options.closeInput)
        process.closeInput();

    result.finished = process.waitForFinished(options.waitMs, output, error);
    if (!result.finished) {
        result.errorString = timedOutText();
        signalGroup(group, SIGTERM);
        if (!process.waitForFinished(TerminateGraceMs, output, error)) {
            signalGroup(group, SIGKILL);
            process.waitForFinished(TerminateGraceMs, output, error);
        }
    } else if (!process.normalExit()) {
        result.errorString = crashedText();
    }
    // Whatever the program left running in its group goes with it.
    signalGroup(group, SIGKILL);
    result.normalExit = result.finished && process.normalExit();
    result.exitCode = process.exitCode();
    return result;
}

QString ProgramRun::notStartedMessage(const QString &program, const QStringList &arguments, const QString &error)
{
    // One multi-argument arg(): a "%" in a program's text is not replaced.
    return QCoreApplication::translate("QObject", "Process: \"%1 %2\". Error: %3.\n\"Not started\"")
        .arg(program, joined(arguments), error);
}

QString ProgramRun::notFinishedMessage(const QString &program, const QStringList &arguments, const QString &error)
{
    return QCoreApplication::translate("QObject", "Process: \"%1 %2\". Error: %3.\n\"Not finished\"")
        .arg(program, joined(arguments), error);
}

QString ProgramRun::exitCodeMessage(const QString &program, const QStringList &arguments, int exitCode,
                                    const QByteArray &standardError)
{
    return QCoreApplication::translate("QObject", "Process: \"%1 %2\". Exit code: %3.\n\"%4\"")
        .arg(program, joined(arguments), QString::number(exitCode), errorOutput(standardError))
        .trimmed();
}

QString ProgramRun::exitCodeMessage(const Result &result)
{
    return QCoreApplication::translate("QObject", "Process: \"%1 %2\". Exit code: %3.\n\"%4\"")
        .arg(result.program, joined(result.arguments), QString::number(result.exitCode), result.errorText())
        .trimmed();
}

void ProgramRun::runFollowUp(AbstractTask *task, const QString &program, const QStringList &arguments, int waitMs)
{
    Options options;
    options.waitMs = waitMs;
    options.mode = QIODevice::ReadWrite;
    const Result result = run(program, arguments, options);
    if (!result.finished || !result.normalExit) {
        task->setStatus(TaskStatus::DoneWithWarning);
        task->setMessage(notFinishedMessage(result.program, arguments, result.errorString));
    }
    // A program that crashed reports its signal number as exit code, and
    // that message says more than "Not finished". One that never started
    // has no exit code (Qt reads 255), and one ended for taking too long
    // only the signal of that end: their "Not finished" stays the message.
    if (result.finished && result.exitCode != 0) {
        task->setStatus(TaskStatus::DoneWithWarning);
        task->setMessage(exitCodeMessage(result));
    }
}

bool ProgramRun::runDecisive(AbstractTask *task, const QString &program, const QStringList &arguments, int waitMs)
{
    Options options;
    options.waitMs = waitMs;
    options.mode = QIODevice::ReadOnly;
    const Result result = run(program, arguments, options);
    if (!result.started) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(notStartedMessage(result.program, arguments, result.errorString));
        return false;
    }
    if (!result.finished || !result.normalExit) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(notFinishedMessage(result.program, arguments, result.errorString));
        return false;
    }
    if (result.exitCode != 0) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(exitCodeMessage(result));
        return false;
    }
    task->setStatus(TaskStatus::Done);
    return true;
}
