// The memory-clean plug-in through tesk-console's scripting interface, on a
// temporary copy of the sample system: a file system switched to random
// deletion and the swap wiper on, checked in the root's fstab (edited by the
// stand-in control program) and swap wiper file and in a read-back; refused
// scripts change nothing.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// Shared by the read and update commands of both tests, so they address the same node.
const QString policy = QStringLiteral("LocalComputer/LocalSecurity/LocalPolicyCleanMemory");

// A missing key becomes an empty object at each step instead of an error, and toInt() or toBool()
// on it gives 0 or false. Check the exit code before trusting such a value.
QJsonObject nodeData(const ConsoleRun &run)
{
    return run.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
}

// The first record with this mount point wins; an unknown mount point gives an empty object.
QJsonObject recordOf(const ConsoleRun &run, const QString &mountPoint)
{
    for (const QJsonValue &value : nodeData(run).value(QStringLiteral("records")).toArray()) {
        if (value.toObject().value(QStringLiteral("mountPoint")).toString() == mountPoint)
            return value.toObject();
    }
    return {};
}

// The empty case is handled apart because last() must not be called on an empty array.
QJsonObject lastTask(const ConsoleRun &run)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    return tasks.isEmpty() ? QJsonObject() : tasks.last().toObject();
}

} // namespace

// QtTest calls init() before each test function and each data row, so what a row finds depends on
// setUp() alone, although m_fixture lives for the whole run.
class tst_MemoryScripting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void switchesAndReadsBack();
    void refusedScriptsChangeNothing_data();
    void refusedScriptsChangeNothing();

private:
    ConsoleFixture m_fixture;
};

// When a check fails here, QtTest does not run the test function that would follow, so the tests
// may rely on the plug-in being in place.
void tst_MemoryScripting::init()
{
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-memory-plugin.so");
    QVERIFY2(QFile::exists(plugin), "the memory plug-in is not built");
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // Needs setUp() to have run. QFile::copy() does not overwrite, so it would fail if the folder
    // already held a file of that name.
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-memory-plugin.so")));
}

void tst_MemoryScripting::switchesAndReadsBack()
{
    const ConsoleRun before = m_fixture.run({QStringLiteral("read"), policy});
    QVERIFY2(before.exitCode == 0, qPrintable(before.standardError));
    QCOMPARE(lastTask(before).value(QStringLiteral("description")).toString(),
             QString::fromUtf8("Read \u0441lean memory policy"));
    // A label with a dot is found, as the system's own path.
    QCOMPARE(recordOf(before, QStringLiteral("/srv/data")).value(QStringLiteral("device")).toString(),
             QStringLiteral("/dev/sdb2"));
    // With the starting values 0 and false pinned here, the 2 and true found at the end must come
    // from the update.
    QCOMPARE(recordOf(before, QStringLiteral("/srv/reports")).value(QStringLiteral("cleanType")).toInt(), 0);
    QCOMPARE(nodeData(before).value(QStringLiteral("swapCleanupEnabled")).toBool(), false);

    const QByteArray fstabBefore = readTextFile(m_fixture.rootFile(QStringLiteral("/etc/fstab"))).toUtf8();
    const ConsoleRun update
        = m_fixture.run({QStringLiteral("update"), policy, QStringLiteral(R"({"kind": "CleanMemoryElementData",
                           "records": [{"mountPoint": "/srv/reports", "cleanType": 2, "cleanCount": 4}],
                           "swapCleanupEnabled": true, "ignoredSwaps": ["/dev/sda5", "/dev/sda6"]})")});
    QVERIFY2(update.exitCode == 0, qPrintable(update.standardError + QString::fromUtf8(update.standardOutput)));
    // A task may end with status 3 and a message while the command still exits with 0.
    QCOMPARE(lastTask(update).value(QStringLiteral("status")).toInt(), 3);
    QCOMPARE(lastTask(update).value(QStringLiteral("message")).toString(),
             QStringLiteral("The changes will take effect after mounting the partitions."));

    // The control program edited the options field of that line only.
    const QByteArray fstabAfter = readTextFile(m_fixture.rootFile(QStringLiteral("/etc/fstab"))).toUtf8();
    QList<QByteArray> beforeLines = fstabBefore.split('\n');
    QList<QByteArray> afterLines = fstabAfter.split('\n');
    // Equal line counts make the comparison by index below valid, and rule out added or removed
    // lines.
    QCOMPARE(afterLines.size(), beforeLines.size());
    int changed = 0;
    for (int i = 0; i < beforeLines.size(); ++i) {
        if (beforeLines.at(i) == afterLines.at(i))
            continue;
        ++changed;
        QVERIFY2(afterLines.at(i).startsWith("LABEL=data.1"), afterLines.at(i).constData());
        // cleanType 2 with cleanCount 4 comes out as secdelrnd=4. The spaces on both sides pin the
        // whole options field, so a further option would fail the check.
        QVERIFY2(afterLines.at(i).contains(" defaults,secdelrnd=4 "), afterLines.at(i).constData());
    }
    // Without this count an update that changed no line would pass, since the loop skips equal
    // lines.
    QCOMPARE(changed, 1);
    const QString wiper = readTextFile(m_fixture.rootFile(QStringLiteral("/etc/velcor/swap_wiper.conf")));
    // The leading line break and endsWith() require these two settings to be whole lines at the
    // end of the file, with the swaps joined by one space.
    QVERIFY2(wiper.endsWith(QStringLiteral("\nENABLED=Y\nIGNORE=\"/dev/sda5 /dev/sda6\"\n")), qPrintable(wiper));

    const ConsoleRun after = m_fixture.run({QStringLiteral("read"), policy});
    QCOMPARE(after.exitCode, 0);
    const QJsonObject reports = recordOf(after, QStringLiteral("/srv/reports"));
    QCOMPARE(reports.value(QStringLiteral("cleanType")).toInt(), 2);
    QCOMPARE(reports.value(QStringLiteral("cleanCount")).toInt(), 4);
    QCOMPARE(nodeData(after).value(QStringLiteral("swapCleanupEnabled")).toBool(), true);
    QCOMPARE(nodeData(after).value(QStringLiteral("ignoredSwaps")).toArray(), QJsonArray({"/dev/sda5", "/dev/sda6"}));
    // The rows not named keep their settings.
    QCOMPARE(recordOf(after, QStringLiteral("/home")), recordOf(before, QStringLiteral("/home")));
}

void tst_MemoryScripting::refusedScriptsChangeNothing_data()
{
    // Values the record refuses end with exit code 2, a mount point that is not found with 1.
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("clean type the record refuses")
        << R"({"kind": "CleanMemoryElementData", "records": [{"mountPoint": "/home", "cleanType": 5}]})" << 2
        << "cleanType";
    QTest::newRow("count the record refuses")
        << R"({"kind": "CleanMemoryElementData", "records": [{"mountPoint": "/home", "cleanType": 1, "cleanCount": 0}]})"
        << 2 << "cleanCount";
    // The swap setting in this script is valid by itself. The row shows that one bad record also
    // keeps the valid part from being written.
    QTest::newRow("no such file system")
        << R"({"kind": "CleanMemoryElementData", "swapCleanupEnabled": true, "records": [{"mountPoint": "/nowhere", "cleanType": 1}]})"
        << 1 << "/nowhere";
}

void tst_MemoryScripting::refusedScriptsChangeNothing()
{
    QFETCH(QString, json);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);
    const QString fstab = readTextFile(m_fixture.rootFile(QStringLiteral("/etc/fstab")));
    const QString wiper = readTextFile(m_fixture.rootFile(QStringLiteral("/etc/velcor/swap_wiper.conf")));
    const ConsoleRun run = m_fixture.run({QStringLiteral("update"), policy, json});
    QCOMPARE(run.exitCode, exitCode);
    // Only the offending key or mount point is looked for, so the rest of the message may be
    // reworded.
    QVERIFY2(run.standardError.contains(reason), qPrintable(run.standardError));
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/etc/fstab"))), fstab);
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/etc/velcor/swap_wiper.conf"))), wiper);
}

// Runs the tests with a QCoreApplication, so the test program needs no display.
QTEST_GUILESS_MAIN(tst_MemoryScripting)
#include "tst_memoryscripting.moc"
