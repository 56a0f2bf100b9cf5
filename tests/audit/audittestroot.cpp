/*
 * Gives a test its own system root: construction copies the audit fixture into a private directory
 * and points TESK_SYSROOT there, and destruction restores the earlier value. The file helpers
 * prefix that directory themselves, whatever the variable holds by then. The variable is
 * process-wide, so overlapping objects must end in reverse order.
 */
#include "audittestroot.h"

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
        if (source.endsWith(QLatin1String("README.md")))
            continue;
        // The rest keeps its leading slash: from "/f/audit", "/f/audit/etc/a" lands at to +
        // "/etc/a".
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
        // QFile::copy carries permissions over, so a read-only fixture would otherwise stay
        // unwritable.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
    }
    return true;
}

} // namespace

AuditTestRoot::AuditTestRoot()
    : m_previousRoot(qgetenv("TESK_SYSROOT"))
    , m_hadRoot(qEnvironmentVariableIsSet("TESK_SYSROOT"))
{
    const QString fixture = qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/audit");
    m_valid = m_dir.isValid() && QFileInfo(fixture).isDir() && copyTree(fixture, m_dir.path());
    SystemRoot::setRoot(m_dir.path());
}

// An unset variable and an empty one both read as empty, hence the separate flag.
AuditTestRoot::~AuditTestRoot()
{
    if (m_hadRoot)
        qputenv("TESK_SYSROOT", m_previousRoot);
    else
        qunsetenv("TESK_SYSROOT");
}

QString AuditTestRoot::path(const QString &absolute) const
{
    return m_dir.path() + absolute;
}

QByteArray AuditTestRoot::read(const QString &absolute) const
{
    QFile file(path(absolute));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool AuditTestRoot::write(const QString &absolute, const QByteArray &content)
{
    const QString name = path(absolute);
    QFile file(name);
    return QDir().mkpath(QFileInfo(name).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// A directory in the file's place cannot be opened as a file, even by root.
bool AuditTestRoot::makeUnusable(const QString &absolute)
{
    const QString name = path(absolute);
    QFile::remove(name);
    return QDir().mkpath(name);
}
