#pragma once

#include <QString>

namespace VornAdmin {

// A unit of the system's service manager. It runs "systemctl" (with a
// system root, the root's own only: SystemRoot::program), waiting up to
// 30 s (or TESK_PROGRAM_WAIT_MS), in a process group that is ended with the
// run; the unit name is passed as one argument of its own, never through a
// shell.
class SystemdService
{
public:
    explicit SystemdService(const QString &unit);

    QString unit() const { return m_unit; }

    // True when the unit runs ("systemctl is-active" exits with 0).
    bool isActive() const;
    // Restarts the unit; true when systemctl reported success.
    bool restart();

private:
    bool run(const QString &command) const;

    QString m_unit;
};

} // namespace VornAdmin
