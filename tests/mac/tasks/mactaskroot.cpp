#include "mactaskroot.h"

#include "systemroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

MacTaskRoot::MacTaskRoot()
    : m_previousRoot(qgetenv("TESK_SYSROOT"))
    , m_hadRoot(qEnvironmentVariableIsSet("TESK_SYSROOT"))
{
    const QString fixture = qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/mac");
    m_valid = m_dir.isValid() && QFileInfo(fixture).isDir() && copyTree(fixture, m_dir.path());
    SystemRoot::setRoot(m_dir.path());
}

MacTaskRoot::~MacTaskRoot()
{
    if (m_hadRoot)
        qputenv("TESK_SYSROOT", m_previousRoot);
    else
        qunsetenv("TESK_SYSROOT");
}

QString MacTaskRoot::path(const QString &absolute) const
{
    return m_dir.path() + absolute;
}

QByteArray MacTaskRoot::read(const QString &absolute) const
{
    QFile file(path(absolute));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool MacTaskRoot::write(const QString &absolute, const QByteArray &content)
{
    const QString name = path(absolute);
    QFile file(name);
    return QDir().mkpath(QFileInfo(name).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(content) == content.size();
}

bool MacTaskRoot::remove(const QString &absolute)
{
    return QFile::remove(path(absolute));
}

bool MacTaskRoot::makeUnreadable(const QString &absolute)
{
    const QString name = path(absolute);
    QFile::remove(name);
    return QDir().mkpath(name);
}

bool MacTaskRoot::installProgram(const QString &absolute, const QByteArray &script)
{
    return write(absolute, script)
           && QFile::setPermissions(path(absolute), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                        | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                        | QFileDevice::ExeGroup);
}
