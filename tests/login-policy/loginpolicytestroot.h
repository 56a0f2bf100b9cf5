#pragma once

#include "testsystemroot.h"

// A throw-away system root for the login policy tests: TESK_SYSROOT points
// at it while it lives. Its /etc/group makes the user running the test an
// administrator ("orvel-admin"), so the pages are editable as on a real
// administrator's console.
class LoginPolicyTestRoot : public TestSystemRoot
{
public:
    LoginPolicyTestRoot();
    bool isValid() const { return TestSystemRoot::isValid() && m_accountsMade; }
    QString confFile() const { return TestSystemRoot::path(QStringLiteral("/etc/velcor/velcor.conf")); }
    bool writeConf(const QByteArray &contents) const;
    QByteArray conf() const { return read(QStringLiteral("/etc/velcor/velcor.conf"), "<unreadable>"); }
    bool removeConf() const;

private:
    bool m_accountsMade = false;
};
