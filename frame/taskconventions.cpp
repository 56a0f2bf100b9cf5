/*
 * Builds the shared message texts and writes a task's outcome into its status and message. A
 * logged change goes through logAndDecide(), which writes the log record first and hands the
 * result to decide(), while fail() ends a task without logging. The text helpers only return
 * strings and leave the task alone.
 */
#include "taskconventions.h"

#include "abstracttask.h"

#include <QCoreApplication>

#include <cstring>

QString TaskConventions::internalError(const QString &text)
{
    return QCoreApplication::translate("QObject", "Internal error: %1").arg(text);
}

QString TaskConventions::auditInternalError(const QString &text)
{
    return QCoreApplication::translate("QObject", "Internal errror: %1").arg(text);
}

QString TaskConventions::callFailed(const QString &callText, int errorNumber)
{
    // The inner arg() fills callText's own "%1" first: "open: %1" with ENOENT gives "Internal
    // error: open: No such file or directory" when nothing is translated.
    return internalError(callText.arg(errorText(errorNumber)));
}

QString TaskConventions::errorText(int errorNumber)
{
    char buffer[256];
    // The GNU strerror_r returns the text, which may live outside buffer.
    const char *text = strerror_r(errorNumber, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

QString TaskConventions::undefinedTarget()
{
    return internalError(QCoreApplication::translate("QObject", "undefined target"));
}

QString TaskConventions::recordNotStored()
{
    return QCoreApplication::translate("QObject", "Failed to add audit record");
}

void TaskConventions::fail(AbstractTask *task, const QString &message)
{
    task->setStatus(TaskStatus::Failed);
    task->setMessage(message);
}

void TaskConventions::failUndefinedTarget(AbstractTask *task)
{
    fail(task, undefinedTarget());
}

void TaskConventions::decide(AbstractTask *task, bool changeOk, const QString &failureMessage, bool recordStored)
{
    if (changeOk) {
        task->setStatus(recordStored ? TaskStatus::Done : TaskStatus::DoneWithWarning);
        task->setMessage(recordStored ? QString() : recordNotStored());
        return;
    }
    task->setStatus(TaskStatus::Failed);
    // The status is Failed either way, so a lost record only adds a line to the message.
    task->setMessage(recordStored ? failureMessage : failureMessage + QLatin1Char('\n') + recordNotStored());
}

bool TaskConventions::logAndDecide(AbstractTask *task, MLog::MLogLogType type, bool changeOk,
                                   const QString &failureMessage, const QString &object, const QString &setting)
{
    const bool stored = MLog::instance()->writeUserLog(type, changeOk, object, setting, QString());
    decide(task, changeOk, failureMessage, stored);
    // DoneWithWarning counts as success: a change that was made but not recorded still returns
    // true.
    return task->status() != TaskStatus::Failed;
}
