/*
 * Fills the temporary system root with the accounts and policy file that login policy tests need.
 */
#include "loginpolicytestroot.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

LoginPolicyTestRoot::LoginPolicyTestRoot()
{
    if (!TestSystemRoot::isValid())
        return;
    // The access check names the user from the root's own /etc/passwd.
    const QByteArray uid = QByteArray::number(qulonglong(::geteuid()));
    // For uid 1000 the user is "tester1000", listed below as a member of orvel-admin.
    const QByteArray user = "tester" + uid;
    m_accountsMade
        = QDir().mkpath(TestSystemRoot::path(QStringLiteral("/etc/velcor")))
          && write(QStringLiteral("/etc/passwd"), user + ":x:" + uid + ":" + uid + "::/home/" + user + ":/bin/sh\n")
          && write(QStringLiteral("/etc/group"), "orvel-admin:x:990:" + user + "\n");
}

bool LoginPolicyTestRoot::writeConf(const QByteArray &contents) const
{
    return write(QStringLiteral("/etc/velcor/velcor.conf"), contents);
}

bool LoginPolicyTestRoot::removeConf() const
{
    // Gives false when there is no file to remove.
    return QFile::remove(confFile());
}
