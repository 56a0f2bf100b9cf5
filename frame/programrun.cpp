#include "programrun.h"

#include "abstracttask.h"

#include <QCoreApplication>
#include <QProcess>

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

} // namespace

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

void ProgramRun::runFollowUp(AbstractTask *task, const QString &program, const QStringList &arguments, int waitMs)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadWrite);
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit) {
        task->setStatus(TaskStatus::DoneWithWarning);
        task->setMessage(notFinishedMessage(program, arguments, process.errorString()));
    }
    // A program that crashed reports its signal number as exit code, and
    // that message says more than "Not finished". One that never started
    // has no exit code (Qt reads 255): its start error stays the message.
    const int exitCode = process.error() == QProcess::FailedToStart ? 0 : process.exitCode();
    if (exitCode != 0) {
        task->setStatus(TaskStatus::DoneWithWarning);
        task->setMessage(exitCodeMessage(program, arguments, exitCode, process.readAllStandardError()));
    }
}

bool ProgramRun::runDecisive(AbstractTask *task, const QString &program, const QStringList &arguments, int waitMs)
{
    QProcess process;
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(waitMs)) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(notStartedMessage(program, arguments, process.errorString()));
        return false;
    }
    if (!process.waitForFinished(waitMs) || process.exitStatus() != QProcess::NormalExit) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(notFinishedMessage(program, arguments, process.errorString()));
        return false;
    }
    const int exitCode = process.exitCode();
    if (exitCode != 0) {
        task->setStatus(TaskStatus::Failed);
        task->setMessage(exitCodeMessage(program, arguments, exitCode, process.readAllStandardError()));
        return false;
    }
    task->setStatus(TaskStatus::Done);
    return true;
}
