#pragma once

#include "elementtask.h"

// Turns the stored device access configuration into the system's device
// rules: runs "/usr/sbin/klov-adm commit" (inside the system root) and
// waits up to 30000 ms for it to start and to finish. Any failure is the
// task's (status 1). Made with no element and no data, so it has no
// after-run; its run hands the outcome to LocalDeviceCommitState, so that
// the device pages show a failed commit, not only its task row.
class LocalDeviceCommitTask : public ElementTask
{
public:
    LocalDeviceCommitTask();
    ~LocalDeviceCommitTask() override;

    void run() override;

    // The program's path, inside the system root.
    static QString programPath();
};
