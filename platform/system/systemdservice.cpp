#include "systemdservice.h"

#include "groupstarter.h"
#include "systemroot.h"

#include <QProcess>

#include <memory>

#include <signal.h>
#include <unistd.h>

namespace VornAdmin {

namespace {

constexpr int defaultTimeoutMs = 30000;
constexpr int graceMs = 1000;

// As the plug-ins' program runs: TESK_PROGRAM_WAIT_MS replaces the wait.
int timeoutMs()
{
    bool ok = false;
    const int wait = qEnvironmentVariableIntValue("TESK_PROGRAM_WAIT_MS", &ok);
    return ok && wait > 0 ? wait : defaultTimeoutMs;
}

} // namespace

SystemdService::SystemdService(const QString &unit)
    : m_unit(unit)
{
}

bool SystemdService::isActive() const
{
    return run(QStringLiteral("is-active"));
}

bool SystemdService::restart()
{
    return run(QStringLiteral("restart"));
}

bool SystemdService::run(const QString &command) const
{
    // An empty or option-like name would be taken as something else.
    if (m_unit.isEmpty() || m_unit.startsWith(QLatin1Char('-')))
        return false;
    // In a process group of its own, through the starter (GroupStarter).
    const std::unique_ptr<QProcess> owner = GroupStarter::newProcess();
    QProcess &process = *owner;
    // Only the exit code matters.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Inside the system root only: a copy of a system never reaches the
    // host's service manager. A systemctl missing from the root does not
    // start, so the unit counts as not running.
    QString error;
    if (!GroupStarter::start(process, SystemRoot::program(QStringLiteral("systemctl")), {command, m_unit},
                             QIODevice::ReadWrite, &error))
        return false;
    if (!process.waitForStarted(timeoutMs()))
        return false;
    const pid_t group = pid_t(process.processId());
    const bool finished = process.waitForFinished(timeoutMs());
    if (!finished) {
        ::kill(-group, SIGTERM);
        if (!process.waitForFinished(graceMs)) {
            ::kill(-group, SIGKILL);
            process.waitForFinished(graceMs);
        }
    }
    ::kill(-group, SIGKILL);
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace VornAdmin
