/*
 * Checks how a task's status and message follow from two outcomes: whether the change worked and
 * whether its audit record was stored. The table-driven tests pass a bare task to the helpers and
 * compare its status and message; logAndDecide also reads back the stored record. The remaining
 * tests cover fetching typed target data and building internal error texts. File access goes
 * through a temporary system root, which initTestCase must set before a test resolves a path.
 */
#include "taskconventions.h"

#include "macelementdata.h"
#include "systemroot.h"

#include <QtTest>

#include <QTemporaryDir>

#include <cerrno>

namespace {

class ProbeTask : public AbstractTask
{
public:
    // Without an argument the task has no target, which is the null case targetData() checks. The
    // data is passed as a plain pointer to a local of the test, so that local is declared before
    // the task.
    explicit ProbeTask(const ElementData *data = nullptr)
        : AbstractTask(nullptr, data)
    {
    }
};

} // namespace

class tst_TaskConventions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void decide_data();
    void decide();
    void logAndDecide_data();
    void logAndDecide();
    void targetData();
    void callFailed();

private:
    // Lives as long as the test object, so the rows of logAndDecide share one root and each must
    // clear what the last one left.
    QTemporaryDir m_root;
};

void tst_TaskConventions::initTestCase()
{
    QVERIFY(m_root.isValid());
    SystemRoot::setRoot(m_root.path());
}

void tst_TaskConventions::decide_data()
{
    QTest::addColumn<bool>("changeOk");
    QTest::addColumn<bool>("recordStored");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("change and record") << true << true << 2 << QString();
    QTest::newRow("change, no record") << true << false << 3 << QString("Failed to add audit record");
    QTest::newRow("failed change, record") << false << true << 1 << QString("putmacent_r() == -1\nNo space");
    // When both fail, the change decides the status: it stays 1 rather than 3, and the record's
    // message is appended on its own line after the reason.
    QTest::newRow("failed change, no record")
        << false << false << 1 << QString("putmacent_r() == -1\nNo space\nFailed to add audit record");
}

void tst_TaskConventions::decide()
{
    QFETCH(bool, changeOk);
    QFETCH(bool, recordStored);
    QFETCH(int, status);
    QFETCH(QString, message);

    ProbeTask task;
    // A message left from an earlier step must not survive a success.
    task.setMessage("stale");
    // The failure text is passed in each row, so the rows with changeOk true also prove that it is
    // dropped when the change worked.
    TaskConventions::decide(&task, changeOk, "putmacent_r() == -1\nNo space", recordStored);
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
}

void tst_TaskConventions::logAndDecide_data()
{
    QTest::addColumn<bool>("changeOk");
    QTest::addColumn<bool>("logWritable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    QTest::newRow("stored") << true << true << 2 << QString();
    QTest::newRow("log not writable") << true << false << 3 << QString("Failed to add audit record");
    QTest::newRow("failed change is logged too") << false << true << 1 << QString("refused");
    QTest::newRow("failed change, log not writable")
        << false << false << 1 << QString("refused\nFailed to add audit record");
}

void tst_TaskConventions::logAndDecide()
{
    QFETCH(bool, changeOk);
    QFETCH(bool, logWritable);
    QFETCH(int, status);
    QFETCH(QString, message);

    const QString logDir = SystemRoot::path("/var/log/tesk");
    // The previous row may have left a folder or a plain file here. removeRecursively() clears
    // only a folder, so the file needs its own remove().
    QDir(logDir).removeRecursively();
    QFile::remove(logDir);
    QVERIFY(QDir().mkpath(SystemRoot::path("/var/log")));
    if (!logWritable) {
        // A file where the log's folder should be: no record can be stored.
        QFile blocker(logDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    ProbeTask task;
    const bool ok
        = TaskConventions::logAndDecide(&task, MLog::UserMacLabel, changeOk, "refused", "alice", "0:3:0x0:0x5");
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    // The result follows the change, not the log: "log not writable" gives status 3 and still
    // returns true.
    QCOMPARE(ok, status != TaskStatus::Failed);

    const QList<MLog::Record> records = MLog::instance()->records();
    if (!logWritable) {
        QVERIFY(records.isEmpty());
        return;
    }
    // Exactly one record, because the folder was emptied above. A refused change is recorded as
    // well, with success false.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().type, int(MLog::UserMacLabel));
    QCOMPARE(records.first().success, changeOk);
    QCOMPARE(records.first().object, QString("alice"));
    QCOMPARE(records.first().text, QString("0:3:0x0:0x5"));
    QCOMPARE(records.first().extra, QString());
}

void tst_TaskConventions::targetData()
{
    ProbeTask none;
    QVERIFY(!TaskConventions::targetData<MacElementData>(&none));
    QCOMPARE(none.status(), TaskStatus::Failed);
    QCOMPARE(none.message(), QString("Internal error: undefined target"));

    // The value matches the one used below, but the object is a plain ElementData, so it is the
    // type that gets it refused.
    const ElementData plain("3");
    ProbeTask wrongKind(&plain);
    QVERIFY(!TaskConventions::targetData<MacElementData>(&wrongKind));
    QCOMPARE(wrongKind.status(), TaskStatus::Failed);
    QCOMPARE(wrongKind.message(), QString("Internal error: undefined target"));

    MacElementData mac;
    mac.setValue(3);
    ProbeTask right(&mac);
    MacElementData *data = TaskConventions::targetData<MacElementData>(&right);
    QVERIFY(data);
    QCOMPARE(data->value(), 3);
    // A successful fetch leaves the status untouched; only a missing or wrong target marks the
    // task as failed.
    QCOMPARE(right.status(), int(TaskStatus::NotRun));
}

void tst_TaskConventions::callFailed()
{
    // The errno text takes the place of %1, here on the second line of the message.
    QCOMPARE(TaskConventions::callFailed("opencatdb_r() == 0\n%1", ENOENT),
             QString("Internal error: opencatdb_r() == 0\nNo such file or directory"));
    // The error text is put in once: a "%1" inside it is not expanded again.
    QCOMPARE(TaskConventions::internalError("a %1 b"), QString("Internal error: a %1 b"));
    QCOMPARE(TaskConventions::auditInternalError("undefined target"), QString("Internal errror: undefined target"));
}

QTEST_GUILESS_MAIN(tst_TaskConventions)
#include "tst_taskconventions.moc"
