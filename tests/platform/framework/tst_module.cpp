#include "module.h"
#include "systemroot.h"

#include <QTemporaryDir>
#include <QtTest>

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

private:
    QTemporaryDir m_root;
};

void tst_Module::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("etc")));
    QFile passwd(m_root.filePath(QStringLiteral("etc/passwd")));
    QVERIFY(passwd.open(QIODevice::WriteOnly));
    passwd.write("root:x:0:0:root:/root:/bin/bash\n"
                 "bob:x:1001:1001::/home/bob:/bin/sh\n"
                 "carol:x:1002:1002::/home/carol:/bin/sh\n"
                 "dave:x:1003:900::/home/dave:/bin/sh\n"
                 "broken:x:1004\n");
    passwd.close();
    QFile group(m_root.filePath(QStringLiteral("etc/group")));
    QVERIFY(group.open(QIODevice::WriteOnly));
    group.write("orvel-admin:x:900:alice, bob\nbob:x:1001:\ncarol:x:1002:\n");
    group.close();
    // Readable by the users the test turns into.
    for (const QString &path : {m_root.path(), m_root.filePath(QStringLiteral("etc"))})
        QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther));
    SystemRoot::setRoot(m_root.path());
}

void tst_Module::cleanupTestCase()
{
    SystemRoot::setRoot(QString());
}

void tst_Module::rootIsAdministrator()
{
    if (::geteuid() != 0)
        QSKIP("runs as root only");
    const Module module(QStringLiteral("M"), nullptr);
    QVERIFY(Module::isAdministrator(module));
}

void tst_Module::administratorByGroup_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<bool>("administrator");
    QTest::newRow("member by name") << 1001u << true;
    QTest::newRow("not a member") << 1002u << false;
    QTest::newRow("primary group") << 1003u << true;
    QTest::newRow("malformed account") << 1004u << false;
    QTest::newRow("unknown to the root") << 4242u << false;
}

void tst_Module::administratorByGroup()
{
    QFETCH(uint, uid);
    QFETCH(bool, administrator);
    // The effective user is switched for the call only; that needs root.
    if (::geteuid() != 0)
        QSKIP("switching the effective user needs root");
    const Module module(QStringLiteral("M"), nullptr);
    QCOMPARE(::seteuid(uid), 0);
    const bool result = Module::isAdministrator(module);
    QCOMPARE(::seteuid(0), 0);
    QCOMPARE(result, administrator);
}

void tst_Module::hierarchyWithholdsAdministration()
{
    if (::geteuid() != 0)
        QSKIP("runs as root only");
    Module top(QStringLiteral("Top"), nullptr);
    auto *inner = new Module(QStringLiteral("Inner"), &top);
    QVERIFY(Module::isAdministratorHierarchy(*inner));
    top.setData(QStringLiteral("administrator"), true);
    QVERIFY(Module::isAdministratorHierarchy(*inner));
    top.setData(QStringLiteral("administrator"), false);
    QVERIFY(!Module::isAdministratorHierarchy(*inner));
    QVERIFY(Module::isAdministrator(*inner));
}

QTEST_GUILESS_MAIN(tst_Module)
#include "tst_module.moc"
