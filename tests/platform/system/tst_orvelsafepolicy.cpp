#include "orvelsafepolicy.h"

#include <QtTest>

#include <QTemporaryDir>

class tst_OrvelSafepolicy : public QObject
{
    Q_OBJECT
private slots:
    void isEnabled_data();
    void isEnabled();
};

void tst_OrvelSafepolicy::isEnabled_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file"); // below /var/lib/orvel; empty: none
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("expected");

    const QString mac = "orvel-mac-control";
    const QString mic = "orvel-mic-control";
    QTest::newRow("mac on") << mac << "mac-running" << QByteArray("on\n") << true;
    QTest::newRow("mac off") << mac << "mac-running" << QByteArray("off\n") << false;
    QTest::newRow("mac without state file") << mac << QString() << QByteArray() << false;
    QTest::newRow("on without line break") << mac << "mac-running" << QByteArray("on") << true;
    QTest::newRow("on between blanks") << mac << "mac-running" << QByteArray("  on \n") << true;
    QTest::newRow("on and more") << mac << "mac-running" << QByteArray("on off\n") << false;
    QTest::newRow("on and a NUL") << mac << "mac-running" << QByteArray("on\0", 3) << false;
    QTest::newRow("other word") << mac << "mac-running" << QByteArray("yes\n") << false;
    QTest::newRow("boot setting is not the running state") << mac << "mac-boot" << QByteArray("on\n") << false;
    QTest::newRow("mic on") << mic << "mic-running" << QByteArray("on\n") << true;
    QTest::newRow("mic does not follow mac") << mic << "mac-running" << QByteArray("on\n") << false;
    QTest::newRow("unknown name") << "orvel-xyz-control"
                                  << "xyz-running" << QByteArray("on\n") << false;
    QTest::newRow("empty name") << QString() << "mac-running" << QByteArray("on\n") << false;
}

void tst_OrvelSafepolicy::isEnabled()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(bool, expected);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath("var/lib/orvel"));
    if (!file.isEmpty()) {
        QFile state(root.filePath("var/lib/orvel/" + file));
        QVERIFY(state.open(QIODevice::WriteOnly));
        QCOMPARE(state.write(contents), qint64(contents.size()));
    }
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));

    QCOMPARE(OrvelSafepolicy::isEnabled(name), expected);
}

QTEST_GUILESS_MAIN(tst_OrvelSafepolicy)
#include "tst_orvelsafepolicy.moc"
