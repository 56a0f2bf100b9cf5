/*
 * Builds a temporary directory with etc/velcor, a passwd and a group file, then points
 * TESK_SYSROOT at it until the destructor puts the earlier value back. The conf helpers work on
 * velcor.conf inside it, which does not exist until writeConf() is called.
 */
#include "loginpolicytestroot.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {
bool putFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
}
} // namespace

LoginPolicyTestRoot::LoginPolicyTestRoot()
    : m_oldRoot(qgetenv("TESK_SYSROOT"))
{
    if (!m_dir.isValid())
        return;
    // The access check names the user from the root's own /etc/passwd.
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    const QByteArray user = "tester" + uid;
    // The chain stops at the first failure, so m_valid is true just when the folder and both files
    // were made.
    m_valid = QDir(m_dir.path()).mkpath(QStringLiteral("etc/velcor"))
        && putFile(m_dir.filePath(QStringLiteral("etc/passwd")),
                   user + ":x:" + uid + ":" + uid + "::/home/" + user + ":/bin/sh\n")
        && putFile(m_dir.filePath(QStringLiteral("etc/group")), "orvel-admin:x:990:" + user + "\n");
    qputenv("TESK_SYSROOT", QFile::encodeName(m_dir.path()));
}

LoginPolicyTestRoot::~LoginPolicyTestRoot()
{
    qputenv("TESK_SYSROOT", m_oldRoot);
}

QString LoginPolicyTestRoot::confFile() const
{
    return m_dir.filePath(QStringLiteral("etc/velcor/velcor.conf"));
}

bool LoginPolicyTestRoot::writeConf(const QByteArray &contents) const
{
    return putFile(confFile(), contents);
}

QByteArray LoginPolicyTestRoot::conf() const
{
    QFile file(confFile());
    // The marker tells a file that cannot be opened from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool LoginPolicyTestRoot::removeConf() const
{
    return QFile::remove(confFile());
}
