#include "systemdservice.h"

#include "groupstarter.h"
#include "systemroot.h"

#include <QFile>
#include <QProcess>

#include <memory>

#include <csignal>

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

// systemctl in a process group of its own, so that the run can end it with
// whatever it started; used when the starter is not installed.
class GroupProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        ::setpgid(0, 0);
        ::signal(SIGXFSZ, SIG_DFL);
    }
};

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
    // The starter when it is there (GroupStarter), else the same set-up in
    // the child of a QProcess subclass.
    const QString starter = GroupStarter::path();
    std::unique_ptr<QProcess> owner;
    if (starter.isEmpty())
        owner = std::make_unique<GroupProcess>();
    else
        owner = std::make_unique<QProcess>();
    QProcess &process = *owner;
    // Only the exit code matters.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Inside the system root only: a copy of a system never reaches the
    // host's service manager. A systemctl missing from the root does not
    // start, so the unit counts as not running.
    const QString systemctl = SystemRoot::program(QStringLiteral("systemctl"));
    const QStringList arguments{command, m_unit};
    if (starter.isEmpty()) {
        process.start(systemctl, arguments);
    } else {
        if (::access(QFile::encodeName(systemctl).constData(), X_OK) != 0)
            return false;
        process.start(starter, GroupStarter::arguments(systemctl, arguments));
    }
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
