/*
 * Runs the commit program as a task and publishes how it ended to the state object that the device
 * pages read.
 */
#include "localdevicecommittask.h"

#include "localdevicecommitstate.h"
#include "programrun.h"
#include "systemroot.h"

#include <QObject>

LocalDeviceCommitTask::LocalDeviceCommitTask()
    : ElementTask(nullptr, nullptr)
{
    setDescription(QObject::tr("Generate new udev rules set for current local config"));
}

LocalDeviceCommitTask::~LocalDeviceCommitTask() = default;

QString LocalDeviceCommitTask::programPath()
{
    return SystemRoot::path(QStringLiteral("/usr/sbin/klov-adm"));
}

void LocalDeviceCommitTask::run()
{
    ProgramRun::runDecisive(this, programPath(), {QStringLiteral("commit")});
    // Has to follow the program run, because status() and message() are read here as that run left
    // them.
    LocalDeviceCommitState::instance()->report(status() == TaskStatus::Failed, message());
    ElementTask::run();
}
