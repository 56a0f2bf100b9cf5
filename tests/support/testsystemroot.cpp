/*
 * Gives a test a throwaway system root and helpers that put files, links and obstacles into it.
 * The constructor remembers TESK_SYSROOT, fills the folder from a fixture if one is named and
 * makes it the root; the destructor restores the variable. The helpers take absolute system paths
 * and map them into the folder with path().
 */
#include "testsystemroot.h"

#include "systemroot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        if (source.endsWith(QLatin1String("README.md")))
            continue;
        // The rest keeps its leading slash: a source "<from>/etc/group" becomes "<to>/etc/group".
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target))
            return false;
        // Sets mode 0644 whatever the fixture had, so a test can change its copy even when the
        // source tree is read-only.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                          | QFileDevice::ReadOther);
    }
    return true;
}

} // namespace

TestSystemRoot::TestSystemRoot(const QString &fixture)
    : m_previousRoot(qgetenv("TESK_SYSROOT"))
    , m_hadRoot(qEnvironmentVariableIsSet("TESK_SYSROOT"))
{
    m_valid = m_dir.isValid();
    if (m_valid && !fixture.isEmpty()) {
        const QString source = qEnvironmentVariable("TESK_SOURCE_DIR") + QStringLiteral("/tests/fixtures/") + fixture;
        m_valid = QFileInfo(source).isDir() && copyTree(source, m_dir.path());
    }
    SystemRoot::setRoot(m_dir.path());
}

TestSystemRoot::~TestSystemRoot()
{
    // A variable that was set but empty is put back as empty, not removed.
    if (m_hadRoot)
        qputenv("TESK_SYSROOT", m_previousRoot);
    else
        qunsetenv("TESK_SYSROOT");
}

QByteArray TestSystemRoot::read(const QString &absolute, const QByteArray &missing) const
{
    QFile file(path(absolute));
    if (!file.open(QIODevice::ReadOnly))
        return missing;
    QByteArray bytes = file.readAll();
    // An empty file is not an unreadable one.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

bool TestSystemRoot::write(const QString &absolute, const QByteArray &content) const
{
    const QString name = path(absolute);
    QFile file(name);
    // The order matters: the folder must exist before the file can be opened. The flush brings out
    // write errors while they can still be returned.
    return QDir().mkpath(QFileInfo(name).absolutePath()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(content) == content.size() && file.flush();
}

bool TestSystemRoot::link(const QString &folder, const QMap<QString, QString> &links) const
{
    if (!QDir().mkpath(path(folder)))
        return false;
    // Targets are stored as given, so a relative one is resolved from the link's own folder. An
    // existing name makes symlink() fail, and links made before it remain.
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        if (::symlink(QFile::encodeName(it.value()).constData(),
                      QFile::encodeName(path(folder + QLatin1Char('/') + it.key())).constData())
            != 0)
            return false;
    }
    return true;
}

bool TestSystemRoot::makeUnusable(const QString &absolute) const
{
    const QString name = path(absolute);
    // The file may be missing already, so the result is ignored; mkpath() fails if something is
    // still in the way.
    QFile::remove(name);
    return QDir().mkpath(name);
}

bool TestSystemRoot::blockFolder(const QString &absolute) const
{
    QDir(path(absolute)).removeRecursively();
    return write(absolute, "not a folder");
}

bool TestSystemRoot::makeAdministrator() const
{
    return write(QStringLiteral("/etc/group"), "orvel-admin:x:900:root," + qgetenv("USER") + "\n")
           && write(QStringLiteral("/etc/passwd"), "root:x:0:0:root:/root:/bin/sh\n");
}
