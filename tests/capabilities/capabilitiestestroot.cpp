/*
 * Copies the capabilities fixture into a temporary directory and makes that directory the system
 * root. The constructor sets the root even when the copy failed, so a test checks isValid() before
 * anything else. The destructor puts TESK_SYSROOT back, or unsets it if it was not set before. The
 * other methods take absolute paths and map them into the copy through path().
 */
#include "capabilitiestestroot.h"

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
        // The part after the source folder keeps its leading slash: from "/f", "/f/var/x" becomes
        // to + "/var/x".
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

} // namespace

CapabilitiesTestRoot::CapabilitiesTestRoot()
    : m_previousRoot(qgetenv("TESK_SYSROOT"))
    , m_hadRoot(qEnvironmentVariableIsSet("TESK_SYSROOT"))
{
    const QString fixture = qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/capabilities");
    m_valid = m_dir.isValid() && QFileInfo(fixture).isDir() && copyTree(fixture, m_dir.path());
    SystemRoot::setRoot(m_dir.path());
}

CapabilitiesTestRoot::~CapabilitiesTestRoot()
{
    if (m_hadRoot)
        qputenv("TESK_SYSROOT", m_previousRoot);
    else
        qunsetenv("TESK_SYSROOT");
}

QByteArray CapabilitiesTestRoot::read(const QString &absolute) const
{
    QFile file(path(absolute));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CapabilitiesTestRoot::makeUnreadable(const QString &absolute)
{
    const QString name = path(absolute);
    // mkpath() cannot create a directory where a file of that name exists.
    QFile::remove(name);
    return QDir().mkpath(name);
}

bool CapabilitiesTestRoot::breakLog()
{
    QFile file(path(QStringLiteral("/var/log/tesk")));
    return QDir().mkpath(path(QStringLiteral("/var/log"))) && file.open(QIODevice::WriteOnly)
        && file.write("not a folder") > 0;
}
