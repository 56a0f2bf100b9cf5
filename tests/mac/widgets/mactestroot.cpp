#include "mactestroot.h"

#include "mackernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

MacTestRoot::MacTestRoot()
{
    const QString programs = qEnvironmentVariable("TESK_BUILD_DIR") + QStringLiteral("/sample-root/usr/sbin");
    m_valid = m_dir.isValid() && QFileInfo(programs + QStringLiteral("/orvel-mac-control")).isExecutable();
    qputenv("TESK_SYSROOT", QFile::encodeName(m_dir.path()));
    qputenv("PATH", QFile::encodeName(programs) + ':' + qgetenv("PATH"));
}

bool MacTestRoot::writeFile(const QString &absolute, const QByteArray &text) const
{
    const QString target = m_dir.path() + absolute;
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    QFile file(target);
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
    return kernel->isEnabled() == enabled;
}

bool MacTestRoot::setMicEnabled(bool enabled) const
{
    return writeFile(QStringLiteral("/var/lib/orvel/mic-running"), enabled ? "on\n" : "off\n");
}
