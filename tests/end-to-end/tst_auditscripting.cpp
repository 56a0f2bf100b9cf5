// The audit plug-in through tesk-console's scripting interface, on a
// temporary copy of the sample system: a group's and a user's settings set
// from their "Audit" nodes, read back in the lists, dropped from an "Audit"
// node and from a list item, a removed user's settings dropped with it, and
// the input the console or the page refuses.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// The same settings can be reached in two ways: as an item of these lists, and through the "Audit"
// node below the user or group. The tests change them one way and read them the other.
const QString usersList = QStringLiteral("LocalComputer/LocalAudit/LocalAuditUsers");
const QString groupsList = QStringLiteral("LocalComputer/LocalAudit/LocalAuditGroups");
const QString bobAudit = QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserAudit");
const QString auditorsAudit = QStringLiteral("LocalComputer/LocalGroups/auditors/LocalGroupAudit");
// A path of the sample system; it has to go through rootFile() to reach the copy and not the
// machine's own file.
const QString database = QStringLiteral("/var/lib/velcor/aud");

// The masks are put in as text and not checked, so refusedInput_data() can pass wrong ones.
// auditData("0x100", "0x80") asks for successAudit 0x100 and failAudit 0x80 with valid true.
QString auditData(const QString &success, const QString &failure, bool valid = true)
{
    return QStringLiteral("{\"kind\": \"AuditElementData\", \"successAudit\": \"%1\", \"failAudit\": \"%2\", "
                          "\"valid\": %3}")
        .arg(success, failure, valid ? QStringLiteral("true") : QStringLiteral("false"));
}

// An explicit false for valid asks to drop the settings. No masks are needed for that.
QString dropData()
{
    return QStringLiteral("{\"kind\": \"AuditElementData\", \"valid\": false}");
}

// Gives an empty object when the run printed no JSON, so the comparisons below fail on missing
// values.
QJsonObject node(const ConsoleRun &run)
{
    return run.output.value(QStringLiteral("node")).toObject();
}

// The list's rows as "name success failure", from the items' data.
QStringList rows(const ConsoleRun &run)
{
    // Keeps the order of the list, so the tests also check where a row stands. A row reads like
    // "bob 0x100 0x80"; a missing mask leaves its place empty.
    QStringList result;
    const QJsonArray children = node(run).value(QStringLiteral("children")).toArray();
    for (const QJsonValue &child : children) {
        const QJsonObject data = child.toObject().value(QStringLiteral("data")).toObject();
        result.append(QStringLiteral("%1 %2 %3")
                          .arg(child.toObject().value(QStringLiteral("title")).toString(),
                               data.value(QStringLiteral("successAudit")).toString(),
                               data.value(QStringLiteral("failAudit")).toString()));
    }
    return result;
}

// Joins description and status so that one comparison checks both. In these tests 2 goes with
// tasks that went through, and 3 with the removal that leaves the daemon's settings alone. A task
// without a status shows 0.
QStringList taskStatuses(const ConsoleRun &run)
{
    QStringList result;
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    for (const QJsonValue &task : tasks) {
        const QJsonObject object = task.toObject();
        result.append(QStringLiteral("%1: %2")
                          .arg(object.value(QStringLiteral("description")).toString())
                          .arg(object.value(QStringLiteral("status")).toInt()));
    }
    return result;
}

// The audit records of the log as "<object> <success> <text>".
QStringList auditRecords(const ConsoleRun &run)
{
    QStringList result;
    const QJsonArray records = run.output.value(QStringLiteral("records")).toArray();
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        // Records of other types are left out, so the expected lists stay exact whatever else the
        // log holds.
        if (record.value(QStringLiteral("type")).toInt() != 0x63)
            continue;
        result.append(QStringLiteral("%1 %2 %3")
                          .arg(record.value(QStringLiteral("object")).toString())
                          .arg(record.value(QStringLiteral("success")).toBool() ? 1 : 0)
                          .arg(record.value(QStringLiteral("text")).toString()));
    }
    return result;
}

} // namespace

// Every test starts from a fresh copy made by init(). The tests then work through run() and
// compare three views of a change: the console's JSON, the log and the stored file.
class tst_AuditScripting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void settingsSetListedAndDropped_data();
    void settingsSetListedAndDropped();
    void removedUserTakesSettingsAlong();
    void refusedInput_data();
    void refusedInput();
    void daemonManagedSettingsAreLocked();
    void masksWithoutValidSetSettings();

private:
    // Takes the arguments by value because the option has to be put in front of the command. No
    // plug-in folder is passed on, so the fixture's own is used.
    ConsoleRun run(QStringList arguments, bool paranoid = false) const
    {
        if (paranoid)
            arguments.prepend(QStringLiteral("--paranoid"));
        return m_fixture.run(arguments);
    }
    // Reads the file anew on each call, so a value kept from before a run can be compared with one
    // taken after it. A file that cannot be read gives empty bytes.
    QByteArray stored() const { return readTextFile(m_fixture.rootFile(database)).toUtf8(); }

    ConsoleFixture m_fixture;
};

void tst_AuditScripting::init()
{
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-audit-plugin.so");
    QVERIFY2(QFile::exists(plugin), "the audit plug-in is not built");
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // Has to follow setUp(), which makes the folder. No other plug-in is put there.
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-audit-plugin.so")));
}

void tst_AuditScripting::settingsSetListedAndDropped_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

// The steps build on one another: the lists as they are, two updates, reading back, two drops, and
// the log of all four changes. Each step is a new console process, so a value that is read back
// must have come from the files.
void tst_AuditScripting::settingsSetListedAndDropped()
{
    QFETCH(bool, paranoid);
    // The sample system's lists.
    ConsoleRun users = run({QStringLiteral("read"), usersList}, paranoid);
    QCOMPARE(users.exitCode, 0);
    QCOMPARE(rows(users), (QStringList{"alice 0x5 0x7", "frank 0x1f 0x1f"}));

    // A group with settings gets new ones; a user without gets some.
    ConsoleRun changed = run({QStringLiteral("update"), auditorsAudit, auditData("0x101", "0x3")}, paranoid);
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.standardError));
    QVERIFY(taskStatuses(changed).contains("Update group audit settings: 2"));
    changed = run({QStringLiteral("update"), bobAudit, auditData("0x100", "0x80")}, paranoid);
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.standardError));
    QVERIFY(taskStatuses(changed).contains("Update user audit settings: 2"));

    ConsoleRun groups = run({QStringLiteral("read"), groupsList}, paranoid);
    // The changed group keeps its place in the list.
    QCOMPARE(rows(groups), (QStringList{"auditors 0x101 0x3", "developers 0x0 0x1"}));
    users = run({QStringLiteral("read"), usersList}, paranoid);
    // The new row stands at the end, after frank, so the list is not sorted by name.
    QCOMPARE(rows(users), (QStringList{"alice 0x5 0x7", "frank 0x1f 0x1f", "bob 0x100 0x80"}));
    // Read back from the node, with the defaults read before it.
    ConsoleRun readBack = run({QStringLiteral("read"), bobAudit}, paranoid);
    QVERIFY(taskStatuses(readBack).contains("Read default audit settings: 2"));
    // valid tells whether the user has settings of his own; after the drop below it must read
    // false.
    const QJsonObject data = node(readBack).value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("successAudit")).toString(), QStringLiteral("0x100"));
    QCOMPARE(data.value(QStringLiteral("valid")).toBool(), true);

    // Dropped from the user's "Audit" node, and from the groups list's item.
    ConsoleRun dropped = run({QStringLiteral("update"), bobAudit, dropData()}, paranoid);
    QVERIFY2(dropped.exitCode == 0, qPrintable(dropped.standardError));
    QVERIFY(taskStatuses(dropped).contains("Remove user audit settings: 2"));
    // This drop goes through the item in the list, not through the group's "Audit" node, and must
    // have the same effect.
    dropped = run({QStringLiteral("update"), groupsList + QStringLiteral("/auditors"), dropData()}, paranoid);
    QVERIFY2(dropped.exitCode == 0, qPrintable(dropped.standardError));
    QVERIFY(taskStatuses(dropped).contains("Remove group audit settings: 2"));
    QCOMPARE(rows(run({QStringLiteral("read"), usersList}, paranoid)),
             (QStringList{"alice 0x5 0x7", "frank 0x1f 0x1f"}));
    QCOMPARE(rows(run({QStringLiteral("read"), groupsList}, paranoid)), QStringList{"developers 0x0 0x1"});
    readBack = run({QStringLiteral("read"), bobAudit}, paranoid);
    QCOMPARE(node(readBack).value(QStringLiteral("data")).toObject().value(QStringLiteral("valid")).toBool(), false);

    // One record per change, in the order they were made. The text starts with g or u for group or
    // user, then gives the success and failure events by name: 0x101 and 0x3 for auditors become
    // "open,exec" and "open,create". A drop is recorded as "default".
    QCOMPARE(auditRecords(run({QStringLiteral("log")})),
             (QStringList{"auditors 1 g:open,exec:open,create", "bob 1 u:exec:xattr", "bob 1 u:default",
                          "auditors 1 g:default"}));
    // The names must be gone from the file altogether; an entry left with zero masks would still
    // count as settings.
    QVERIFY(!stored().contains("auditors"));
    QVERIFY(!stored().contains("bob"));
}

void tst_AuditScripting::removedUserTakesSettingsAlong()
{
    // alice has personal settings, carol has none.
    QVERIFY(m_fixture.dropDeviceRecords());
    ConsoleRun removed = run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/alice")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    QVERIFY(taskStatuses(removed).contains("Remove user audit settings: 2"));
    // carol has nothing to drop, yet the task runs and ends with the same status. The difference
    // shows in the log, which has no record for her.
    removed = run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/carol")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    QVERIFY(taskStatuses(removed).contains("Remove user audit settings: 2"));
    // The colon after the name ends the match, so a longer name that starts the same way does not
    // count.
    QVERIFY(!stored().contains("user:alice:"));
    QVERIFY(stored().contains("user:frank:"));
    // One record, for the user who had settings.
    QCOMPARE(auditRecords(run({QStringLiteral("log")})), QStringList{"alice 1 u:default"});
    QCOMPARE(rows(run({QStringLiteral("read"), usersList})), QStringList{"frank 0x1f 0x1f"});
}

// The exit code tells two kinds of refusal apart. It is 2 when a member is unknown or its value
// cannot be read as a mask, and 1 when the data can be read but the page does not take it.
void tst_AuditScripting::refusedInput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");

    QTest::newRow("mask as decimal text") << bobAudit << auditData("17", "0x1") << 2 << "\"successAudit\" must be";
    QTest::newRow("a list of no event names")
        << bobAudit << "{\"kind\": \"AuditElementData\", \"failAudit\": [1], \"valid\": true}" << 2
        << "\"failAudit\" names no audit event";
    // Without a kind the members are still checked against AuditElementData, so a misspelt name is
    // reported and not silently ignored.
    QTest::newRow("a misspelt member, no kind")
        << bobAudit << "{\"sucessAudit\": \"0x1\"}" << 2 << "AuditElementData has no member \"sucessAudit\"";
    QTest::newRow("negative mask") << bobAudit << "{\"kind\": \"AuditElementData\", \"failAudit\": -4}" << 2
                                   << "\"failAudit\" must be";
    // The page refuses what its controls cannot hold: nothing is written.
    QTest::newRow("bits above 31") << bobAudit << auditData("0x100000001", "0x1") << 1 << "0x100000000";
    // Data that names alice must not be applied to bob's node, not even to drop settings.
    QTest::newRow("another user's name") << bobAudit
                                         << "{\"kind\": \"AuditElementData\", \"name\": \"alice\", \"valid\": false}"
                                         << 1 << "\"alice\"";
    // A user or group can lose its own settings because the defaults remain; the defaults
    // themselves can be changed but not dropped.
    QTest::newRow("dropping the defaults") << "LocalComputer/LocalAudit" << dropData() << 1 << "cannot be dropped";
    QTest::newRow("other data") << bobAudit << "{\"kind\": \"ElementData\"}" << 1 << "AuditElementData";
}

void tst_AuditScripting::refusedInput()
{
    QFETCH(QString, path);
    QFETCH(QString, json);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    // Taken before the run: a refusal must leave the stored file byte for byte as it was.
    const QByteArray before = stored();
    const ConsoleRun refused = run({QStringLiteral("update"), path, json});
    QCOMPARE(refused.exitCode, exitCode);
    // A part of the message is enough. For the mask 0x100000001 it must name 0x100000000, the bit
    // above 31, and not the whole value.
    QVERIFY2(refused.standardError.contains(error), qPrintable(refused.standardError));
    QCOMPARE(stored(), before);
    // A refused change must leave no audit record either, not even one marked as failed.
    QVERIFY(auditRecords(run({QStringLiteral("log")})).isEmpty());
}

void tst_AuditScripting::daemonManagedSettingsAreLocked()
{
    // Truncate replaces the whole configuration of the copy, so this one setting is all the
    // console finds in it.
    QFile config(m_fixture.rootFile(QStringLiteral("/etc/audit/auditd.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write("manage_velcor_settings = yes\n");
    // Closing writes out the buffered line; the console, a process of its own, might otherwise
    // read an empty file.
    config.close();
    const QByteArray before = stored();
    // Covers the four kinds of page that can change settings: a user's node, a group's node, the
    // defaults and an item of a list. The input itself is valid, so the lock is the reason for the
    // refusal.
    for (const QString &path :
         {bobAudit, auditorsAudit, QStringLiteral("LocalComputer/LocalAudit"), usersList + QStringLiteral("/alice")}) {
        const ConsoleRun refused = run({QStringLiteral("update"), path, auditData("0x1", "0x1")});
        QCOMPARE(refused.exitCode, 1);
        // The reason the window shows on its lock line.
        QVERIFY2(refused.standardError.contains(
                     "the page is locked: Read only: the system's audit daemon manages these settings."),
                 qPrintable(refused.standardError));
    }
    QCOMPARE(stored(), before);
    // Removing an account leaves the daemon's settings alone and says so.
    QVERIFY(m_fixture.dropDeviceRecords());
    // The lock must not stop the removal of the account: the run ends with 0 although the audit
    // task reports 3.
    const ConsoleRun removed = run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/alice")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    QVERIFY(taskStatuses(removed).contains("Remove user audit settings: 3"));
    // This searches the raw JSON text, where the quotes around the name are escaped, so the
    // pattern needs a backslash before each of them.
    QVERIFY2(QString::fromUtf8(removed.standardOutput)
                 .contains("The system's audit daemon manages the audit settings: those of \\\"alice\\\" are left as "
                           "they are."),
             removed.standardOutput.constData());
    QCOMPARE(stored(), before);
    // Reading still works.
    QCOMPARE(run({QStringLiteral("read"), bobAudit}).exitCode, 0);
}

// Masks without "valid" ask for personal settings; they never drop them.
void tst_AuditScripting::masksWithoutValidSetSettings()
{
    // Makes sure that bob starts without an entry, so the one found at the end must come from this
    // update.
    QVERIFY(!stored().contains("user:bob:"));
    const ConsoleRun updated = run(
        {QStringLiteral("update"), bobAudit, QStringLiteral(R"({"kind":"AuditElementData","successAudit":"0x3"})")});
    QVERIFY2(updated.exitCode == 0, qPrintable(updated.standardError));
    QVERIFY(taskStatuses(updated).contains("Update user audit settings: 2"));
    // The mask that was not given is stored as 0x0. The line breaks on both sides pin the whole
    // line, so additional text before or after it would fail the check.
    QVERIFY2(stored().contains("\nuser:bob:0x3:0x0\n"), stored().constData());
}

QTEST_GUILESS_MAIN(tst_AuditScripting)
#include "tst_auditscripting.moc"
