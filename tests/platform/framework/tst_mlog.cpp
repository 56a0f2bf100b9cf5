#include "mlog.h"
#include "systemroot.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_MLog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordsAreStoredOldestFirst();
    void notStoredWhenTheFileCannotBeWritten();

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
    SystemRoot::setRoot(QString());
    m_root.reset();
}

void tst_MLog::recordsAreStoredOldestFirst()
{
    QCOMPARE(MLog::logFileName(), m_root->filePath(QStringLiteral("var/log/tesk/user-actions.log")));
    QVERIFY(MLog::instance()->records().isEmpty());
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
    QVERIFY(!MLog::instance()->writeUserLog(MLog::AuditSettings, true, QStringLiteral("alice"), QString(), QString()));
    QVERIFY(MLog::instance()->records().isEmpty());

    // And where its folder should be.
    QVERIFY(QDir(m_root->filePath(QStringLiteral("var/log/tesk"))).removeRecursively());
    QFile blocker(m_root->filePath(QStringLiteral("var/log/tesk")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!MLog::instance()->writeUserLog(MLog::AuditSettings, true, QStringLiteral("alice"), QString(), QString()));
}

QTEST_GUILESS_MAIN(tst_MLog)
#include "tst_mlog.moc"
