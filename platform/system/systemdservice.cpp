#include "systemdservice.h"

#include <QProcess>

namespace VornAdmin {

namespace {
constexpr int timeoutMs = 30000;
}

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
    QProcess process;
    // Only the exit code matters.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("systemctl"), {command, m_unit});
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace VornAdmin
