#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A throw-away system root for the login policy tests: TESK_SYSROOT points
// at it while it lives. Its /etc/group makes the user running the test an
// administrator ("orvel-admin"), so the pages are editable as on a real
// administrator's console.
class LoginPolicyTestRoot
{
public:
    LoginPolicyTestRoot();
    ~LoginPolicyTestRoot();

    bool isValid() const { return m_dir.isValid() && m_valid; }
    QString path() const { return m_dir.path(); }
    QString confFile() const;

    bool writeConf(const QByteArray &contents) const;
    QByteArray conf() const;
    bool removeConf() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldRoot;
    bool m_valid = false;
};
