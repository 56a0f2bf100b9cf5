#include "mlog.h"
#include "systemroot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

class tst_MLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordsAreStoredOldestFirst();
    void notStoredWhenTheFileCannotBeWritten();
    void recordCutShortDoesNotSpoilTheNext();
    void lastLineWithoutLineFeed();

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

void tst_MLog::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    SystemRoot::setRoot(m_root->path());
}

void tst_MLog::cleanup()
{
    // The root is taken back before its directory is deleted, so it does not point at a removed
    // path in between.
    SystemRoot::setRoot(QString());
    m_root.reset();
}

void tst_MLog::recordsAreStoredOldestFirst()
{
    QCOMPARE(MLog::logFileName(), m_root->filePath(QStringLiteral("var/log/tesk/user-actions.log")));
    QVERIFY(MLog::instance()->records().isEmpty());
    // A second of slack, in case a record keeps its time less finely than the clock gives it.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(MLog::instance()->writeUserLog(MLog::UserMacLabel, true, QStringLiteral("alice"),
                                           QStringLiteral("0:3:0x1:0x0"), QString()));
    QVERIFY(MLog::instance()->writeUserLog(MLog::DeviceAccessRules, false, QStringLiteral("rule \"x\"\nnext"),
                                           QStringLiteral("-:-:-:-"), QStringLiteral("extra")));
    // A damaged line is skipped, the records around it stay.
    QFile file(MLog::logFileName());
    QVERIFY(file.open(QIODevice::Append));
    file.write("{not json\n");
    file.close();
    QVERIFY(MLog::instance()->writeUserLog(MLog::Capabilities, true, QStringLiteral("bob"), QString(), QString()));

    const QList<MLog::Record> records = MLog::instance()->records();
    // Three writes and one damaged line leave three records.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(0).type, 0x83);
    QCOMPARE(records.at(0).success, true);
    QCOMPARE(records.at(0).object, QStringLiteral("alice"));
    QCOMPARE(records.at(0).text, QStringLiteral("0:3:0x1:0x0"));
    QVERIFY(records.at(0).time >= before && records.at(0).time <= QDateTime::currentDateTimeUtc());
    // Line breaks inside a record do not split it.
    QCOMPARE(records.at(1).object, QStringLiteral("rule \"x\"\nnext"));
    QCOMPARE(records.at(1).success, false);
    QCOMPARE(records.at(1).extra, QStringLiteral("extra"));
    QCOMPARE(records.at(2).type, 0x73);
}

void tst_MLog::notStoredWhenTheFileCannotBeWritten()
{
    // A folder stands where the log file should be.
    QVERIFY(QDir().mkpath(MLog::logFileName()));
    // Opening a folder for writing fails for root as well, so the case holds whoever runs the
    // tests; taking away the write permission would not stop root.
    QVERIFY(!MLog::instance()->writeUserLog(MLog::AuditSettings, true, QStringLiteral("alice"), QString(), QString()));
    QVERIFY(MLog::instance()->records().isEmpty());

    // And where its folder should be.
    QVERIFY(QDir(m_root->filePath(QStringLiteral("var/log/tesk"))).removeRecursively());
    QFile blocker(m_root->filePath(QStringLiteral("var/log/tesk")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!MLog::instance()->writeUserLog(MLog::AuditSettings, true, QStringLiteral("alice"), QString(), QString()));
}

void tst_MLog::recordCutShortDoesNotSpoilTheNext()
{
    // A log folder on a tmpfs of four pages: one for the log, two for a
    // filler, so a long record finds room for only part of itself.
    const QString logDir = m_root->filePath(QStringLiteral("var/log/tesk"));
    QVERIFY(QDir().mkpath(logDir));
    const QByteArray mountPoint = QFile::encodeName(logDir);
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=16k") != 0)
        QSKIP("mounting a small tmpfs is not allowed here");
    struct Unmount
    {
        QByteArray dir;
        ~Unmount() { ::umount2(dir.constData(), MNT_DETACH); }
    } unmount{mountPoint};

    MLog *log = MLog::instance();
    QVERIFY(log->writeUserLog(MLog::UserMacLabel, true, QStringLiteral("alice"), QStringLiteral("first"), QString()));
    QFile filler(logDir + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    QCOMPARE(filler.write(QByteArray(8192, 'f')), qint64(8192));
    QVERIFY(filler.flush());
    filler.close();

    QVERIFY(!log->writeUserLog(MLog::UserMacLabel, true, QStringLiteral("bob"), QString(10000, QLatin1Char('x')),
                               QString()));
    // Room again: the next record is stored and read back whole.
    QVERIFY(filler.remove());
    QVERIFY(log->writeUserLog(MLog::Capabilities, false, QStringLiteral("carol"), QStringLiteral("third"), QString()));

    const QList<MLog::Record> records = log->records();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).text, QStringLiteral("first"));
    QCOMPARE(records.at(1).object, QStringLiteral("carol"));
    QCOMPARE(records.at(1).text, QStringLiteral("third"));
}

// A log whose last record lacks its line feed (written by another tool, or
// edited by hand): that record is read, and the next one appended stays a
// record of its own. A log joined so before is read record by record.
void tst_MLog::lastLineWithoutLineFeed()
{
    QVERIFY(QDir().mkpath(QFileInfo(MLog::logFileName()).absolutePath()));
    QFile file(MLog::logFileName());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "{\"type\":131,\"success\":true,\"object\":\"a\",\"text\":\"\",\"extra\":\"\",\"time\":\"\"}{\"type\":115,"
        "\"success\":true,\"object\":\"b\",\"text\":\"\",\"extra\":\"\",\"time\":\"\"}\n"
        "{\"type\":99,\"success\":false,\"object\":\"c\",\"text\":\"\",\"extra\":\"\",\"time\":\"\"}");
    file.close();
    QCOMPARE(MLog::instance()->records().size(), 3);
    QVERIFY(MLog::instance()->writeUserLog(MLog::Capabilities, true, QStringLiteral("d"), QString(), QString()));
    const QList<MLog::Record> records = MLog::instance()->records();
    QStringList objects;
    for (const MLog::Record &record : records)
        objects.append(record.object);
    QCOMPARE(objects, QStringList({"a", "b", "c", "d"}));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count('\n'), 3);
}

QTEST_GUILESS_MAIN(tst_MLog)
#include "tst_mlog.moc"
