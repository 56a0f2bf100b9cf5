#pragma once

#include "abstracttask.h"
#include "mlog.h"

#include <QString>

// How every task reports: the shared texts (translated in the context
// QObject), the check of the task's data and the decision after a change
// and its user-action log record.
class TaskConventions
{
public:
    // "Internal error: %1" around text.
    static QString internalError(const QString &text);
    // The audit plug-in's own spelling, "Internal errror: %1".
    static QString auditInternalError(const QString &text);
    // "Internal error: %1" around a library call's text, whose own "%1" is
    // filled with the C library's text for errorNumber. Read errno right
    // after the failing call and pass it here.
    static QString callFailed(const QString &callText, int errorNumber);
    // The C library's text for an error number (strerror), thread-safe.
    static QString errorText(int errorNumber);
    // "Internal error: %1" with "undefined target".
    static QString undefinedTarget();
    // "Failed to add audit record".
    static QString recordNotStored();

    // Ends the task's work as failed (status 1) with message.
    static void fail(AbstractTask *task, const QString &message);

    // The task's data as Data; when it has none or data of another kind, the
    // task is failed with the undefined-target message and null returned.
    template<typename Data> static Data *targetData(AbstractTask *task);

    // Sets status and message after a change whose log record was written:
    //   change ok,     record stored:     2, no message
    //   change ok,     record not stored: 3, "Failed to add audit record"
    //   change failed, record stored:     1, failureMessage
    //   change failed, record not stored: 1, failureMessage, a line break,
    //                                     "Failed to add audit record"
    static void decide(AbstractTask *task, bool changeOk, const QString &failureMessage, bool recordStored);

    // Writes the user-action log record of a change (also of a failed one)
    // and decides as above. object names what was changed, setting is the new
    // setting as text. Returns whether the task ended with a status other
    // than 1.
    static bool logAndDecide(AbstractTask *task, MLog::MLogLogType type, bool changeOk, const QString &failureMessage,
                             const QString &object, const QString &setting);

private:
    static void failUndefinedTarget(AbstractTask *task);
};

template<typename Data> Data *TaskConventions::targetData(AbstractTask *task)
{
    auto *data = dynamic_cast<Data *>(task->data());
    if (!data)
        failUndefinedTarget(task);
    return data;
}
