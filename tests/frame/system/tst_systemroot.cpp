#include "systemroot.h"
#include "sysroot.h"

#include <QtTest>

#include <cstdlib>

class tst_SystemRoot : public QObject
{
    Q_OBJECT
private slots:
    void path_data();
    void path();
    void relativePathIsLeftAlone();
};

void tst_SystemRoot::path_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("absolute");
    QTest::addColumn<QString>("expected");

    QTest::newRow("unset") << QString() << "/etc/passwd" << "/etc/passwd";
    QTest::newRow("slash") << "/" << "/etc/passwd" << "/etc/passwd";
    QTest::newRow("dir") << "/tmp/r" << "/etc/fstab" << "/tmp/r/etc/fstab";
    QTest::newRow("trailing slashes") << "/tmp/r//" << "/etc/fstab" << "/tmp/r/etc/fstab";
}

void tst_SystemRoot::path()
{
    QFETCH(QString, root);
    QFETCH(QString, absolute);
    QFETCH(QString, expected);

    if (root.isNull())
        qunsetenv("TESK_SYSROOT");
    else
        qputenv("TESK_SYSROOT", root.toLocal8Bit());

    QCOMPARE(SystemRoot::path(absolute), expected);

    // The C side used by the libraries agrees with the Qt side.
    char *mapped = tesk_sysroot_path(absolute.toLocal8Bit().constData());
    QVERIFY(mapped);
    QCOMPARE(QString::fromLocal8Bit(mapped), expected);
    std::free(mapped);
}

void tst_SystemRoot::relativePathIsLeftAlone()
{
    qputenv("TESK_SYSROOT", "/tmp/r");
    QCOMPARE(SystemRoot::path("etc/passwd"), QString("etc/passwd"));
    QVERIFY(!tesk_sysroot_path("etc/passwd"));
    QCOMPARE(errno, EINVAL);
}

QTEST_GUILESS_MAIN(tst_SystemRoot)
#include "tst_systemroot.moc"
