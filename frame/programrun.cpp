#include "programrun.h"

#include "abstracttask.h"
#include "groupstarter.h"
#include "systemroot.h"

#include <QCoreApplication>
#include <QProcess>

#include <memory>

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

// Appends what is waiting on the channel to kept, up to the limit; the rest
// is read and dropped, so that the pipe never fills up.
void drain(QProcess &process, QProcess::ProcessChannel channel, QByteArray *kept, bool *cut)
{
    process.setReadChannel(channel);
    const QByteArray data = process.readAll();
    const int room = ProgramRun::OutputLimit - kept->size();
    if (data.size() > room) {
        kept->append(data.constData(), qMax(0, room));
        *cut = true;
    } else {
        kept->append(data);
    }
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

    // Through the starter, in a process group of its own (GroupStarter).
    const std::unique_ptr<QProcess> owner = GroupStarter::newProcess();
    QProcess &process = *owner;
    if (!options.environment.isEmpty())
        process.setProcessEnvironment(options.environment);
    // Read as the data comes, inside the waits, so that a program that
    // writes without end fills neither the pipe nor the memory.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        drain(process, QProcess::StandardOutput, &result.standardOutput, &result.standardOutputCut);
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        drain(process, QProcess::StandardError, &result.standardError, &result.standardErrorCut);
    });

    if (!GroupStarter::start(process, result.program, arguments, options.mode, &result.errorString))
        return result;
    if (!process.waitForStarted(options.waitMs)) {
        result.errorString = process.errorString();
        process.kill();
        process.waitForFinished(TerminateGraceMs);
        return result;
    }
    result.started = true;
    const qint64 group = process.processId();
    if (options.closeInput)
        process.closeWriteChannel();

    result.finished = process.waitForFinished(options.waitMs);
    if (!result.finished) {
        result.errorString = process.errorString();
        signalGroup(group, SIGTERM);
        if (!process.waitForFinished(TerminateGraceMs)) {
            signalGroup(group, SIGKILL);
            process.waitForFinished(TerminateGraceMs);
        }
    } else if (process.exitStatus() != QProcess::NormalExit) {
        result.errorString = process.errorString();
    }
    // Whatever the program left running in its group goes with it.
    signalGroup(group, SIGKILL);
    drain(process, QProcess::StandardOutput, &result.standardOutput, &result.standardOutputCut);
    drain(process, QProcess::StandardError, &result.standardError, &result.standardErrorCut);
    result.normalExit = result.finished && process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    // The program went between the check and the start: the starter said so.
    if (!GroupStarter::path().isEmpty() && result.normalExit && result.exitCode == GroupStarter::StartFailed && result.standardOutput.isEmpty()
        && result.standardError.startsWith("execvp: ") && result.standardError.count('\n') == 1
        && result.standardError.endsWith('\n')) {
        result.started = false;
        result.finished = false;
        result.normalExit = false;
        result.exitCode = -1;
        result.errorString = QString::fromLocal8Bit(result.standardError.chopped(1));
        result.standardError.clear();
    }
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
