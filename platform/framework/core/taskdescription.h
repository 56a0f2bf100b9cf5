#pragma once

#include <QMetaType>
#include <QString>

// Statuses a task ends with.
namespace TaskStatus {
constexpr int NotRun = 0;
constexpr int Failed = 1;
constexpr int Done = 2;
constexpr int DoneWithWarning = 3;
} // namespace TaskStatus

// What a task is and how it ended: its description, status and message.
class TaskDescription
{
public:
    QString description;
    int status = TaskStatus::NotRun;
    QString message;
    // The order in which the task observer took the task over, from 1; 0
    // for a task it never took.
    quint64 serial = 0;
};

Q_DECLARE_METATYPE(TaskDescription)
