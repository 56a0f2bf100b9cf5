/*
 * Checks how OrvelSafepolicy::isEnabled() turns a control name and a state file below
 * /var/lib/orvel into yes or no. Each case builds a temporary root, writes or links the state file
 * there and points TESK_SYSROOT at it before asking. The table covers names and file contents, the
 * last test symbolic links.
 */
#include "orvelsafepolicy.h"

#include <QtTest>

#include <QTemporaryDir>

class tst_OrvelSafepolicy : public QObject
{
    Q_OBJECT
private slots:
    void isEnabled_data();
    void isEnabled();
    void linksResolveInsideTheRoot();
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
    // The explicit length of 3 keeps the NUL in the array; without it the bytes would end at "on"
    // and the row would expect the opposite.
    QTest::newRow("on and a NUL") << mac << "mac-running" << QByteArray("on\0", 3) << false;
    QTest::newRow("other word") << mac << "mac-running" << QByteArray("yes\n") << false;
    QTest::newRow("boot setting is not the running state") << mac << "mac-boot" << QByteArray("on\n") << false;
    QTest::newRow("mic on") << mic << "mic-running" << QByteArray("on\n") << true;
    // The only state file here belongs to the other control, so the answer must come from the file
    // that matches the name.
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
    // Rows with an empty file name leave the folder empty, which must read as not enabled.
    if (!file.isEmpty()) {
        QFile state(root.filePath("var/lib/orvel/" + file));
        QVERIFY(state.open(QIODevice::WriteOnly));
        QCOMPARE(state.write(contents), qint64(contents.size()));
    }
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));

    QCOMPARE(OrvelSafepolicy::isEnabled(name), expected);
}

void tst_OrvelSafepolicy::linksResolveInsideTheRoot()
{
    // An absolute link in the root points into the root, never to the
    // host's file of that path.
    QTemporaryDir host;
    QTemporaryDir root;
    QVERIFY(host.isValid() && root.isValid());
    QFile hostState(host.filePath("state"));
    QVERIFY(hostState.open(QIODevice::WriteOnly) && hostState.write("on\n") == 3);
    hostState.close();
    QVERIFY(QDir(root.path()).mkpath("var/lib/orvel"));
    QVERIFY(QFile::link(hostState.fileName(), root.filePath("var/lib/orvel/mac-running")));
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));
    // The host's file says "on", but the same path does not exist inside the root yet, so
    // following the link correctly finds nothing.
    QVERIFY(!OrvelSafepolicy::isEnabled("orvel-mac-control"));

    // mid(1) drops the leading slash, which turns the host folder's path into one relative to the
    // root. The file created there is the one the link must reach.
    QVERIFY(QDir(root.path()).mkpath(host.path().mid(1)));
    QFile inside(root.path() + hostState.fileName());
    QVERIFY(inside.open(QIODevice::WriteOnly) && inside.write("on\n") == 3);
    inside.close();
    QVERIFY(OrvelSafepolicy::isEnabled("orvel-mac-control"));
    // Without its target the first link dangles again, so the last check expects the mac control
    // to be off while the mic control is on.
    QVERIFY(QFile::remove(inside.fileName()));
    QVERIFY(QFile::link(QStringLiteral("/var/lib/orvel/mic-state"), root.filePath("var/lib/orvel/mic-running")));
    QFile micState(root.filePath("var/lib/orvel/mic-state"));
    QVERIFY(micState.open(QIODevice::WriteOnly) && micState.write("on") == 2);
    micState.close();
    QVERIFY(OrvelSafepolicy::isEnabled("orvel-mic-control"));
    QVERIFY(!OrvelSafepolicy::isEnabled("orvel-mac-control"));
}

QTEST_GUILESS_MAIN(tst_OrvelSafepolicy)
#include "tst_orvelsafepolicy.moc"
