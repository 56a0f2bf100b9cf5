/*
 * Builds a throwaway system root and directs the process to it through TESK_SYSROOT. The setters
 * write the state files below that root, and setMacEnabled() then has the shared MacKernel read
 * the state anew. The variable is set even when the setup failed, so callers have to check
 * isValid() first.
 */
#include "mactestroot.h"

#include "mackernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

MacTestRoot::MacTestRoot()
{
    // Programs are taken from inside the root only: the stand-in is copied
    // to where the sample system installs it.
    const QString program = QStringLiteral("/usr/sbin/orvel-mac-control");
    const QString built = qEnvironmentVariable("TESK_BUILD_DIR") + QStringLiteral("/sample-root") + program;
    // The order matters: QFile::copy() does not create folders, so mkpath() has to come before it.
    // The first failing step ends the chain and leaves the root invalid.
    m_valid = m_dir.isValid() && QFileInfo(built).isExecutable()
        && QDir().mkpath(m_dir.path() + QStringLiteral("/usr/sbin")) && QFile::copy(built, m_dir.path() + program);
    qputenv("TESK_SYSROOT", QFile::encodeName(m_dir.path()));
}

bool MacTestRoot::writeFile(const QString &absolute, const QByteArray &text) const
{
    const QString target = m_dir.path() + absolute;
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QFile file(target);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

bool MacTestRoot::setMacEnabled(bool enabled) const
{
    const QByteArray state = enabled ? "on\n" : "off\n";
    if (!writeFile(QStringLiteral("/var/lib/orvel/mac-running"), state)
        || !writeFile(QStringLiteral("/var/lib/orvel/mac-boot"), state))
        return false;
    Mac::MacKernel *kernel = Mac::MacKernel::instance();
    kernel->update();
    // Success means that the state object reports the wanted state, not just that the files were
    // written.
    return kernel->isEnabled() == enabled;
}

bool MacTestRoot::setMicEnabled(bool enabled) const
{
    return writeFile(QStringLiteral("/var/lib/orvel/mic-running"), enabled ? "on\n" : "off\n");
}
