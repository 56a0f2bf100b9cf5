#include "module.h"
#include "systemroot.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <utility>

#include <unistd.h>

class tst_Module : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rootIsAdministrator();
    void administratorByGroup_data();
    void administratorByGroup();
    void hierarchyWithholdsAdministration();
    void verdictFollowsTheAccountFiles();

private:
    // Writes the root's /etc/passwd and /etc/group; "%1" stands for the
    // test account's user id.
    bool writeAccounts(const QByteArray &passwd, const QByteArray &group);

    QTemporaryDir m_root;
};

namespace {

// The account a case looks at: the running user, or, when the tests run as
// root (an administrator whatever the groups say), an account of the
// temporary root taken on (effective user id) for each call.
uid_t testUser()
{
    return ::geteuid() == 0 ? 4242 : ::geteuid();
}

bool asTestUser(const std::function<bool()> &check)
{
    const uid_t self = ::geteuid();
    if (self != testUser() && ::seteuid(testUser()) != 0)
        qFatal("cannot take on the test account");
    Module::effectiveUserChanged();
    const bool result = check();
    if (self != testUser() && ::seteuid(self) != 0)
        qFatal("cannot switch back to the effective user %u", unsigned(self));
    Module::effectiveUserChanged();
    return result;
}

} // namespace

void tst_Module::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("etc")));
    // Readable by the account the test takes on, which keeps root's group.
    for (const QString &path : {m_root.path(), m_root.filePath(QStringLiteral("etc"))})
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther));
    SystemRoot::setRoot(m_root.path());
}

void tst_Module::cleanupTestCase()
{
    SystemRoot::setRoot(QString());
}

bool tst_Module::writeAccounts(const QByteArray &passwd, const QByteArray &group)
{
    // %1 is the test account's user id.
    const QByteArray id = QByteArray::number(qulonglong(testUser()));
    for (const auto &file : {std::make_pair("etc/passwd", passwd), std::make_pair("etc/group", group)}) {
        QFile out(m_root.filePath(QLatin1String(file.first)));
        QByteArray text = file.second;
        text.replace("%1", id);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size())
            return false;
    }
    return true;
}

void tst_Module::rootIsAdministrator()
{
    if (::geteuid() != 0)
        QSKIP("runs as root only");
    QVERIFY(writeAccounts("root:x:0:0:root:/root:/bin/bash\n", "orvel-admin:x:900:\n"));
    const Module module(QStringLiteral("M"), nullptr);
    QVERIFY(Module::isAdministrator(module));
}

void tst_Module::administratorByGroup_data()
{
    QTest::addColumn<QByteArray>("passwd");
    QTest::addColumn<QByteArray>("group");
    QTest::addColumn<bool>("administrator");

    const QByteArray people = "root:x:0:0:root:/root:/bin/bash\nalice:x:1000:1000::/home/alice:/bin/sh\n";
    const QByteArray tester = people + "tester:x:%1:%1::/home/tester:/bin/sh\n";
    QTest::newRow("member by name") << tester << QByteArray("orvel-admin:x:900:alice, tester\ntester:x:%1:\n") << true;
    QTest::newRow("not a member") << tester << QByteArray("orvel-admin:x:900:alice\ntester:x:%1:\n") << false;
    QTest::newRow("member of another group")
        << tester << QByteArray("orvel-admin:x:900:\nwheel:x:10:tester\n") << false;
    QTest::newRow("primary group") << people + "tester:x:%1:900::/home/tester:/bin/sh\n"
                                   << QByteArray("orvel-admin:x:900:\n") << true;
    QTest::newRow("malformed account") << people + "tester:x:%1\n" << QByteArray("orvel-admin:x:900:tester\n") << false;
    QTest::newRow("unknown to the root") << people << QByteArray("orvel-admin:x:900:tester\n") << false;
}

void tst_Module::administratorByGroup()
{
    QFETCH(QByteArray, passwd);
    QFETCH(QByteArray, group);
    QFETCH(bool, administrator);
    QVERIFY(writeAccounts(passwd, group));
    const Module module(QStringLiteral("M"), nullptr);
    QCOMPARE(asTestUser([&module] { return Module::isAdministrator(module); }), administrator);
}

void tst_Module::verdictFollowsTheAccountFiles()
{
    // The verdict on a user other than root is kept between calls; a change
    // of the group file, in place or by a file put in its place, is seen
    // once the files are looked at again (a tenth of a second after the last
    // look). The effective user is not changed in between (no
    // effectiveUserChanged()), so only the files can tell.
    const QByteArray passwd = "tester:x:%1:%1::/home/tester:/bin/sh\n";
    QVERIFY(writeAccounts(passwd, "orvel-admin:x:900:tester\n"));
    const Module module(QStringLiteral("M"), nullptr);
    const uid_t self = ::geteuid();
    const QString group = m_root.filePath(QStringLiteral("etc/group"));
    // Written with the rights of whoever runs the tests, asked as the test
    // account.
    const auto change = [&](const QByteArray &text, bool replace) {
        if (self != testUser() && ::seteuid(self) != 0)
            qFatal("cannot switch back to the effective user %u", unsigned(self));
        bool written;
        if (replace) {
            written = writeAccounts(passwd, text);
        } else {
            QFile next(group + QStringLiteral(".next"));
            written = next.open(QIODevice::WriteOnly) && next.write(text) == text.size();
            next.close();
            written
                = written
                  && std::rename(QFile::encodeName(next.fileName()).constData(), QFile::encodeName(group).constData())
                         == 0;
        }
        if (self != testUser() && ::seteuid(testUser()) != 0)
            qFatal("cannot take on the test account");
        QThread::msleep(150);
        return written;
    };
    QList<bool> verdicts;
    asTestUser([&] {
        verdicts << Module::isAdministrator(module) << Module::isAdministrator(module);
        // Rewritten in place, shorter: the member is gone.
        verdicts << (change("orvel-admin:x:900:ab\n", true) && Module::isAdministrator(module));
        // A file of the same size put in its place: the member is back.
        verdicts << (change("orvel-admin:::tester\n", false) && Module::isAdministrator(module));
        return true;
    });
    QCOMPARE(verdicts, (QList<bool>{true, true, false, true}));
}

void tst_Module::hierarchyWithholdsAdministration()
{
    QVERIFY(writeAccounts("tester:x:%1:%1::/home/tester:/bin/sh\n", "orvel-admin:x:900:tester\n"));
    Module top(QStringLiteral("Top"), nullptr);
    auto *inner = new Module(QStringLiteral("Inner"), &top);
    const auto hierarchy = [inner] { return Module::isAdministratorHierarchy(*inner); };
    QVERIFY(asTestUser(hierarchy));
    top.setData(QStringLiteral("administrator"), true);
    QVERIFY(asTestUser(hierarchy));
    top.setData(QStringLiteral("administrator"), false);
    QVERIFY(!asTestUser(hierarchy));
    QVERIFY(asTestUser([inner] { return Module::isAdministrator(*inner); }));
    // Given back, or taken out of the data, it no longer withholds.
    top.setData(QStringLiteral("administrator"), true);
    QVERIFY(asTestUser(hierarchy));
    top.setData(QStringLiteral("administrator"), false);
    top.setData(QStringLiteral("administrator"), QVariant());
    QVERIFY(asTestUser(hierarchy));
}

QTEST_GUILESS_MAIN(tst_Module)
#include "tst_module.moc"
