#include "groupstarter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The starter's set-up in the child of the process object, for where the
// starter is not installed.
class GroupProcess : public QProcess
{
protected:
    void setupChildProcess() override
    {
        // In the child, between fork and exec: only async-signal-safe calls.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The console may have died before the line above.
        if (::getppid() != m_console)
            ::_exit(GroupStarter::StartFailed);
        // The console ignores SIGXFSZ for itself; the program gets the
        // default back.
        ::signal(SIGXFSZ, SIG_DFL);
    }

private:
    const pid_t m_console = ::getpid();
};

} // namespace

QString GroupStarter::path()
{
    static const QString found = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString &candidate : {dir + QStringLiteral("/tesk-run-group"),
                                         QDir::cleanPath(dir + QStringLiteral("/" TESK_STARTER_FROM_BINDIR))}) {
            if (QFileInfo(candidate).isExecutable())
                return candidate;
        }
        return QString();
    }();
    return found;
}

std::unique_ptr<QProcess> GroupStarter::newProcess()
{
    if (path().isEmpty())
        return std::make_unique<GroupProcess>();
    return std::make_unique<QProcess>();
}

bool GroupStarter::start(QProcess &process, const QString &program, const QStringList &arguments,
                         QIODevice::OpenMode mode, QString *error)
{
    const QString starter = path();
    if (starter.isEmpty()) {
        process.start(program, arguments, mode);
        return true;
    }
    // Told apart before the starter runs, in the words a failed start uses.
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0) {
        *error = startErrorText(errno);
        return false;
    }
    process.start(starter, QStringList{QString::number(::getpid()), program} + arguments, mode);
    return true;
}

QString GroupStarter::startErrorText(int error)
{
    return QStringLiteral("execvp: ") + QString::fromLocal8Bit(std::strerror(error));
}
