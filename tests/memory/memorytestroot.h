#pragma once

#include "testsystemroot.h"

#include <QStringList>

// A throw-away system root for the clean-memory tests: TESK_SYSROOT points
// at it while it lives. It can hold an fstab, the swap wiper file, device
// links the way udev makes them, an /etc/group that makes the user running
// the test an administrator, and a recording stand-in of the secure
// deletion control program.
class MemoryTestRoot : public TestSystemRoot
{
public:
    // absolute (a system path) inside the root.
    QString file(const QString &absolute) const { return path(absolute); }
    // The file's bytes, "<missing>" when it cannot be read.
    QByteArray read(const QString &absolute) const { return TestSystemRoot::read(absolute, "<missing>"); }
    // Installs /usr/sbin/orvel-secdel-control as a script that appends its
    // arguments, one run a line, to calls(); a run for the mount point in
    // failOn() exits 4 with a message, one for hangOn() sleeps (and notes
    // its process id in hungPid()).
    bool installRecordingProgram() const;
    QStringList calls() const;
    void failOn(const QString &mountPoint) const;
    void hangOn(const QString &mountPoint) const;
    qint64 hungPid() const;
};
