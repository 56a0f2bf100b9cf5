/*
 * Prepares the temporary root of the page tests and switches MAC and the integrity control in it
 * by writing the state files.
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
    // The steps stop at the first that fails, and isValid() then reports the root as unusable.
    m_programCopied = QFileInfo(built).isExecutable() && QDir().mkpath(path(QStringLiteral("/usr/sbin")))
                      && QFile::copy(built, path(program));
}

bool MacTestRoot::setMacEnabled(bool enabled) const
{
    const QByteArray state = enabled ? "on\n" : "off\n";
    if (!writeFile(QStringLiteral("/var/lib/orvel/mac-running"), state)
        || !writeFile(QStringLiteral("/var/lib/orvel/mac-boot"), state))
        return false;
    // The state object is shared by the whole process, so it is updated after both files are
    // written.
    Mac::MacKernel *kernel = Mac::MacKernel::instance();
    kernel->update();
    return kernel->isEnabled() == enabled;
}

bool MacTestRoot::setMicEnabled(bool enabled) const
{
    return writeFile(QStringLiteral("/var/lib/orvel/mic-running"), enabled ? "on\n" : "off\n");
}
