// The device access plug-in through tesk-console's scripting interface, on a
// temporary copy of the sample system: a rule and a record using it are
// created, the commit writes the device manager's rules file, a failing
// commit leaves the previous file, and bad input is refused.

#include "consolerun.h"
#include "udevrulescheck.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// rules and records are lists in the console's tree, and an item is reached by adding "/name".
// rulesFile is the file a commit generates, to be looked up under the temporary root. commitText
// is the description by which task() finds the commit among the tasks of a run.
const QString rules = QStringLiteral("LocalComputer/LocalDevice/LocalDeviceRules");
const QString records = QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices");
const QString rulesFile = QStringLiteral("/etc/udev/rules.d/70-klov-device-access.rules");
const QString commitText = QStringLiteral("Generate new udev rules set for current local config");

// The task of that description the command ran last.
QJsonObject task(const ConsoleRun &run, const QString &description)
{
    // Each match replaces the one before, so the last one remains. Without a match the object
    // stays empty and its status reads as 0, which fails the comparisons with 2 and 3.
    QJsonObject found;
    for (const QJsonValue &value : run.output.value(QStringLiteral("tasks")).toArray()) {
        if (value.toObject().value(QStringLiteral("description")).toString() == description)
            found = value.toObject();
    }
    return found;
}

// Gives an empty object when no task ran, so a message read from it is an empty text.
QJsonObject lastTask(const ConsoleRun &run)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    return tasks.isEmpty() ? QJsonObject() : tasks.last().toObject();
}

// Standard error, the output and the last task's message as it reads (the
// output escapes its quotes).
QString why(const ConsoleRun &run)
{
    return run.standardError + QLatin1Char('\n') + QString::fromUtf8(run.standardOutput) + QLatin1Char('\n')
           + lastTask(run).value(QStringLiteral("message")).toString();
}

// Reads without decoding, for comparisons that must notice any changed byte. A file that cannot be
// opened gives the same empty result as an empty file.
QByteArray fileBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was accepted. The QFile closes on return, which flushes it, so the
// next console run reads the new content.
bool writeFileBytes(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// The tests run console commands on the fixture's copy of the system and compare its storage, its
// generated rules file and the JSON output. Several also change the storage directly, to reach
// states the console itself would refuse to create.
class tst_DeviceScripting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void ruleAndRecordCommitted_data();
    void ruleAndRecordCommitted();
    void failedCommitKeepsTheRules();
    void partialUpdateKeepsTheRest();
    void badInput_data();
    void badInput();
    void removalOfNamedItemRefused_data();
    void removalOfNamedItemRefused();
    void damagedStorageTold();
    void ruleNamesCheckedWithoutRules();
    void allNegationsWarned();
    void listsOfferCreate_data();
    void listsOfferCreate();

private:
    // Fails when udev's own parser ignores or refuses a line of the rules
    // file the last commit wrote; skips when the parser cannot run here.
    void verifyUdevTakesTheRules() const
    {
        // The check gets the fixture's accounts because the rules name users and groups of the
        // sample system, such as bob, whom the host need not have.
        const UdevRulesCheck check(m_fixture.rootFile(rulesFile), m_fixture.rootFile(QStringLiteral("/etc/passwd")),
                                   m_fixture.rootFile(QStringLiteral("/etc/group")));
        // Asked before the findings, since a parser that did not run has none and would seem to
        // have passed. QSKIP leaves only this helper, not the test that called it, which is why
        // the calls stand at the end of the tests.
        if (!check.hasRun())
            QSKIP(qPrintable(check.skipReason()));
        QVERIFY2(check.findings().isEmpty(), qPrintable(check.findings().join(QLatin1Char('\n'))));
    }

    // Puts the option before the command, in a copy of the caller's arguments.
    ConsoleRun run(QStringList arguments, bool paranoid = false) const
    {
        if (paranoid)
            arguments.prepend(QStringLiteral("--paranoid"));
        return m_fixture.run(arguments);
    }

    ConsoleFixture m_fixture;
};

void tst_DeviceScripting::init()
{
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // The MAC plug-in is installed as well because listsOfferCreate looks up lists under LocalMac.
    for (const char *name : {"libtesk-local-device-plugin.so", "libtesk-local-mac-plugin.so"}) {
        const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/") + QLatin1String(name);
        QVERIFY2(QFile::exists(plugin), qPrintable(plugin + QLatin1String(" is not built")));
        // QFile::copy() does not overwrite, so this also fails if the plug-in directory already
        // holds a file of that name.
        QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QLatin1Char('/') + QLatin1String(name)));
    }
}

void tst_DeviceScripting::ruleAndRecordCommitted_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

// The rule comes first because a record may only name a rule that is stored. Neither step calls
// commit: each create has to run it by itself, and the generated file, the read data and the log
// are then checked against what was given.
void tst_DeviceScripting::ruleAndRecordCommitted()
{
    QFETCH(bool, paranoid);
    // With the directory empty at the start, a rules file found later can only come from the
    // commits of this test.
    QVERIFY(QDir(m_fixture.rootFile(QStringLiteral("/etc/udev/rules.d"))).isEmpty());

    // The quotes in the name are there on purpose: it has to pass unchanged through JSON, the
    // storage, the record's list of rules and the log.
    const ConsoleRun rule = run({QStringLiteral("create"), rules,
                                 QStringLiteral(R"({"kind":"RuleHeavyElementData","name":"Card \"SD\" readers",)"
                                                R"("enabled":true,"expressions":["KERNEL==\"mmcblk*\""]})")},
                                paranoid);
    QVERIFY2(rule.exitCode == 0, qPrintable(why(rule)));
    QVERIFY(childTitles(rule.output.value(QStringLiteral("node")).toObject())
                .contains(QStringLiteral("Card \"SD\" readers")));
    // Status 2 is what a commit that went through reports; a task that ends with a warning reports
    // 3, as damagedStorageTold shows.
    QCOMPARE(task(rule, commitText).value(QStringLiteral("status")).toInt(), 2);

    // Mode, categories and audit mask are given as text here: "0640" is read as octal, "0x3" and
    // "0x9" as hexadecimal.
    const ConsoleRun record
        = run({QStringLiteral("create"), records,
               QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"Карты для bob","enabled":true,"user":"bob",)"
                              R"("group":"users","mode":"0640","expressions":["SUBSYSTEM==\"block\""],)"
                              R"("rules":["Card \"SD\" readers"],"level":1,"categories":"0x3","successAudit":"0x9"})")},
              paranoid);
    QVERIFY2(record.exitCode == 0, qPrintable(why(record)));
    QCOMPARE(task(record, commitText).value(QStringLiteral("status")).toInt(), 2);

    const QString generated = readTextFile(m_fixture.rootFile(rulesFile));
    // The record's own expression and that of its rule are joined into one line, so a device has
    // to match both; the assignments follow. The failure audit was not given and is written as
    // 0x0.
    QVERIFY2(generated.contains(QStringLiteral(
                 "SUBSYSTEM==\"block\", KERNEL==\"mmcblk*\", OWNER=\"bob\", GROUP=\"users\", MODE=\"0640\", "
                 "ENV{KLOV_LABEL}=\"1:0x3\", ENV{KLOV_AUDIT_SUCCESS}=\"0x9\", ENV{KLOV_AUDIT_FAILURE}=\"0x0\"\n")),
             qPrintable(generated));
    // The sample system's records are there too.
    QVERIFY(generated.contains(QStringLiteral("# record \"Office printer\"")));

    const ConsoleRun read = run({QStringLiteral("read"), records + QStringLiteral("/Карты для bob")});
    QVERIFY2(read.exitCode == 0, qPrintable(why(read)));
    const QJsonObject data
        = read.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("rules")).toArray().first().toString(), QStringLiteral("Card \"SD\" readers"));
    // 0640 is an octal literal, 416 in decimal. The mode went in as text and comes back as a JSON
    // number; for a string toInt() would give 0.
    QCOMPARE(data.value(QStringLiteral("mode")).toInt(), 0640);

    const ConsoleRun log = run({QStringLiteral("log")});
    const QJsonArray entries = log.output.value(QStringLiteral("records")).toArray();
    // Two creates make two records, so the commits they run add none of their own. 0xA3 is the
    // type logged for the new rule, 0xB3 for the new record.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).toObject().value(QStringLiteral("type")).toInt(), 0xA3);
    QCOMPARE(entries.at(1).toObject().value(QStringLiteral("type")).toInt(), 0xB3);
    // The text sums up the record: enabled, level and categories, user, group and mode, its
    // expressions, the audited operations, its rules. The success mask 0x9 reads as "open,write".
    QCOMPARE(entries.at(1).toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("on 1:0x3 bob:users:640 [SUBSYSTEM==\"block\"] open,write: [Card \"SD\" readers]"));
    // The sample system's rules and the new ones, as udev reads them.
    verifyUdevTakesTheRules();
}

// An update that names one field changes that field only: what the data
// leaves out keeps what the record's page shows.
void tst_DeviceScripting::partialUpdateKeepsTheRest()
{
    const QString printer = records + QStringLiteral("/Office printer");
    // Reads through the console each time, so both states are compared as the record's page shows
    // them.
    const auto readData = [this, &printer]() {
        const ConsoleRun read = run({QStringLiteral("read"), printer});
        return read.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
    };
    QJsonObject expected = readData();
    // These fields are left out of the update below. Were they empty or false from the start, the
    // test would pass even if the update cleared them.
    QVERIFY(!expected.value(QStringLiteral("user")).toString().isEmpty());
    QVERIFY(!expected.value(QStringLiteral("expressions")).toArray().isEmpty());
    QVERIFY(expected.value(QStringLiteral("enabled")).toBool());

    const ConsoleRun update = run({QStringLiteral("update"), printer,
                                   QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"Office printer",)"
                                                  R"("enabled":false})")});
    QVERIFY2(update.exitCode == 0, qPrintable(why(update)));
    // Only the changed field is adjusted in the expected data; comparing the whole object then
    // finds a change in any other field.
    expected.insert(QStringLiteral("enabled"), false);
    QCOMPARE(readData(), expected);
    verifyUdevTakesTheRules();
}

// A record naming a user the system does not know (removed behind the
// console's back) makes the commit fail; the previous rules stay.
void tst_DeviceScripting::failedCommitKeepsTheRules()
{
    // Makes a rules file to compare with, as the sample system starts without one.
    const ConsoleRun first = run({QStringLiteral("commit"), records});
    QVERIFY2(first.exitCode == 0, qPrintable(why(first)));
    const QString before = readTextFile(m_fixture.rootFile(rulesFile));
    QVERIFY(!before.isEmpty());

    // The block is appended to the storage directly, because a create naming an unknown user is
    // refused, as a row of badInput shows.
    QFile devices(m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices")));
    QVERIFY(devices.open(QIODevice::Append));
    devices.write("[device]\nname=Ghost\nenabled=yes\nuser=ghost\nexpression=KERNEL==\"x\"\n");
    // Flushes the block to disk before the console is started.
    devices.close();
    const ConsoleRun failed = run({QStringLiteral("commit"), records});
    QCOMPARE(failed.exitCode, 1);
    const QString message = lastTask(failed).value(QStringLiteral("message")).toString();
    // The message names the command line with the path under the temporary root and the exit code,
    // ahead of what the program itself reported.
    QVERIFY2(message.startsWith(QStringLiteral("Process: \"%1 commit\". Exit code: 1.")
                                    .arg(m_fixture.rootFile(QStringLiteral("/usr/sbin/klov-adm")))),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("record \"Ghost\": there is no user \"ghost\"")), qPrintable(message));
    // Standard error says it too: the task and its message.
    const QString description = lastTask(failed).value(QStringLiteral("description")).toString();
    QVERIFY2(failed.standardError.contains(QStringLiteral("tesk-console: failed: %1: %2").arg(description, message)),
             qPrintable(failed.standardError));
    // The enabled sample records were still valid, yet nothing may be written: one bad record
    // stops the whole commit.
    QCOMPARE(readTextFile(m_fixture.rootFile(rulesFile)), before);

    // Without the program: "Not started", named with its path.
    QVERIFY(QFile::remove(m_fixture.rootFile(QStringLiteral("/usr/sbin/klov-adm"))));
    // Commits from the list of rules this time, as both lists offer it. The damaged record is
    // still stored, but the program that would complain about it never starts, so the message is a
    // different one.
    const ConsoleRun missing = run({QStringLiteral("commit"), rules});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(lastTask(missing).value(QStringLiteral("message")).toString().endsWith(QStringLiteral("\"Not started\"")));
    // The rules that stayed are those of the first commit.
    verifyUdevTakesTheRules();
}

void tst_DeviceScripting::badInput_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("json");
    // The rows with an expression expect 2, as the expression is refused while the data is read;
    // the others expect 1.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // A match in udev needs "==" and a quoted value; this text has neither.
    QTest::newRow("expression that does not parse")
        << records << R"({"kind":"DeviceHeavyElementData","name":"X","expressions":["SUBSYSTEM=usb"]})" << 2
        << "\"SUBSYSTEM=usb\" is not a valid expression";
    // PROGRAM makes udev run a command to decide the match, which is not accepted as an expression
    // here. The message shows the quotes without the backslashes of the JSON.
    QTest::newRow("expression that runs a program")
        << rules << R"({"kind":"RuleHeavyElementData","name":"X","expressions":["PROGRAM==\"/bin/rm\""]})" << 2
        << "\"PROGRAM==\"/bin/rm\"\" is not a valid expression";
    QTest::newRow("unknown user") << records << R"({"kind":"DeviceHeavyElementData","name":"X","user":"zed"})" << 1
                                  << "There is no user \"zed\".";
    // The kind has to fit the list that the create is addressed to.
    QTest::newRow("rule data for a record")
        << records << R"({"kind":"RuleHeavyElementData","name":"X"})" << 1 << "takes DeviceHeavyElementData";
    QTest::newRow("record without a name") << records << R"({"kind":"DeviceHeavyElementData","name":""})" << 1
                                           << "A device access control record needs a name.";
    // In the raw string \n stays a JSON escape and becomes a real line break only when the console
    // parses it. The storage keeps one field to a line under a heading, as the Ghost block shows,
    // so such a name would spread over several lines.
    QTest::newRow("name with a line break")
        << rules << R"({"kind":"RuleHeavyElementData","name":"A\n[rule]\nname=B"})" << 1 << "control character";
    // Names the list or a path would show otherwise than stored.
    QTest::newRow("name with a byte order mark")
        << records << "{\"kind\":\"DeviceHeavyElementData\",\"name\":\"\\uFEFFTrap\"}" << 1
        << "holds the invisible character U+FEFF";
    // Items are addressed as in "LocalDeviceDevices/Office printer", so a name with a slash would
    // read as two steps of a path.
    QTest::newRow("name with a slash") << records << R"({"kind":"DeviceHeavyElementData","name":"USB/disks"})" << 1
                                       << "holds \"/\", which separates the names of a path to it.";
    QTest::newRow("rule name with a zero width space")
        << rules << "{\"kind\":\"RuleHeavyElementData\",\"name\":\"Card\\u200Breaders\"}" << 1
        << "holds the invisible character U+200B";
    // The CONST key of udev takes just a few fixed names, such as "arch" and "virt".
    QTest::newRow("constant udev does not know")
        << rules << R"({"kind":"RuleHeavyElementData","name":"X","expressions":["CONST{name}==\"x\""]})" << 2
        << "\"CONST{name}==\"x\"\" is not a valid expression";
    // The upper limit is octal: 07777 is 4095, the permission bits together with set-user-ID,
    // set-group-ID and sticky.
    QTest::newRow("negative mode") << records << R"({"kind":"DeviceHeavyElementData","name":"X","mode":-1})" << 1
                                   << "The access mode -1 is outside the range 0 to 07777.";
    // This row and the next use names the sample system already has, one among its records and one
    // among its rules.
    QTest::newRow("name taken") << records << R"({"kind":"DeviceHeavyElementData","name":"Office printer"})" << 1
                                << "Device access control record with the same name already exists.";
    QTest::newRow("rule name taken") << rules << R"({"kind":"RuleHeavyElementData","name":"Card readers"})" << 1
                                     << "Device access control rule \"Card readers\" already exists.";
}

// All rows try a create, and both storage files must read the same afterwards, whichever list was
// addressed.
void tst_DeviceScripting::badInput()
{
    QFETCH(QString, path);
    QFETCH(QString, json);
    const QByteArray devices = readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices"))).toUtf8();
    const QByteArray rulesBefore = readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/klov/rules"))).toUtf8();
    const ConsoleRun result = run({QStringLiteral("create"), path, json});
    // QTEST compares with the column of that name directly, so the exit code needs no QFETCH.
    QTEST(result.exitCode, "exitCode");
    QFETCH(QString, error);
    // why() joins standard error, the output and the last task's message, so a row need not say
    // where its text appears.
    QVERIFY2(why(result).contains(error), qPrintable(why(result)));
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices"))).toUtf8(), devices);
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/klov/rules"))).toUtf8(), rulesBefore);
}

// Removing what a record names would leave every later commit failing, so
// the removal is refused, naming the records; the next commit succeeds.
void tst_DeviceScripting::removalOfNamedItemRefused_data()
{
    // In the sample system "Engineering vault disk" names the group, "Office printer" the user and
    // "USB storage" the rule; each message has to give the record that stands in the way.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::newRow("group") << QStringLiteral("LocalComputer/LocalGroups/developers")
                           << QStringLiteral("The group \"developers\" is named by the device access control records "
                                             "\"Engineering vault disk\"; change or remove them first");
    QTest::newRow("user") << QStringLiteral("LocalComputer/LocalUsers/alice")
                          << QStringLiteral("The user \"alice\" is named by the device access control records "
                                            "\"Office printer\"; change or remove them first");
    QTest::newRow("rule") << rules + QStringLiteral("/USB storage devices")
                          << QStringLiteral("The device access control rule \"USB storage devices\" is named by the "
                                            "records \"USB storage\"; take it out of them first.");
}

void tst_DeviceScripting::removalOfNamedItemRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // Covers the files of all three rows: accounts and groups as well as the device storage, so a
    // removal carried out halfway is noticed too.
    QStringList files{QStringLiteral("/etc/passwd"), QStringLiteral("/etc/group"),
                      QStringLiteral("/var/lib/klov/devices"), QStringLiteral("/var/lib/klov/rules")};
    QList<QByteArray> before;
    for (const QString &file : files)
        before.append(fileBytes(m_fixture.rootFile(file)));

    const ConsoleRun removed = run({QStringLiteral("remove"), path});
    QCOMPARE(removed.exitCode, 1);
    QVERIFY2(lastTask(removed).value(QStringLiteral("message")).toString().contains(message), qPrintable(why(removed)));
    // Compares by position, so the files and their earlier contents have to stay in the same
    // order.
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fileBytes(m_fixture.rootFile(files.at(i))), before.at(i));

    // The issue's case: a change after the refused removal commits.
    const ConsoleRun update = run({QStringLiteral("update"), records + QStringLiteral("/Office printer"),
                                   QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"Office printer",)"
                                                  R"("enabled":false})")});
    QVERIFY2(update.exitCode == 0, qPrintable(why(update)));
    QCOMPARE(task(update, commitText).value(QStringLiteral("status")).toInt(), 2);
    // A disabled record is left out of the generated rules, and it is "Office printer" that names
    // alice, so no line may give a device to her.
    QVERIFY(!readTextFile(m_fixture.rootFile(rulesFile)).contains(QStringLiteral("OWNER=\"alice\"")));
    verifyUdevTakesTheRules();
}

// A damaged block hides a record: the list read says which, and no commit
// drops its rules while it is there.
void tst_DeviceScripting::damagedStorageTold()
{
    // Commits while the storage is intact, to have the bytes a later failed commit must leave
    // alone.
    const ConsoleRun first = run({QStringLiteral("commit"), records});
    QVERIFY2(first.exitCode == 0, qPrintable(why(first)));
    const QByteArray committed = fileBytes(m_fixture.rootFile(rulesFile));

    const QString devices = m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices"));
    QByteArray stored = fileBytes(devices);
    // Without this line in the storage the replacement below would do nothing and the test would
    // check an undamaged file.
    QVERIFY(stored.contains("\nmode=0660\n"));
    // replace() changes every occurrence, so each record with this mode is damaged at once; that
    // is why two blocks are reported below. The x makes the value unreadable as an octal number,
    // and the number of lines stays the same.
    QVERIFY(writeFileBytes(devices, stored.replace("\nmode=0660\n", "\nmode=660x\n")));

    const ConsoleRun read = run({QStringLiteral("read"), records});
    QVERIFY2(read.exitCode == 0, qPrintable(why(read)));
    const QJsonObject listRead = task(read, QStringLiteral("Read device access control records"));
    // Status 3, not 2: the read succeeds with exit code 0 but carries a warning in its message.
    QCOMPARE(listRead.value(QStringLiteral("status")).toInt(), 3);
    const QString message = listRead.value(QStringLiteral("message")).toString();
    // The line named is that of the damaged block in the storage file, given with its path under
    // the temporary root.
    QVERIFY2(message.contains(QStringLiteral("Line 4 of %1: the block \"USB storage\" is damaged").arg(devices)),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Line 17 of %1: the block \"Office printer\" is damaged").arg(devices)),
             qPrintable(message));
    // The damaged record is missing from the list, so the warning is the only sign that it exists.
    QVERIFY(!childTitles(read.output.value(QStringLiteral("node")).toObject()).contains(QStringLiteral("USB storage")));

    const ConsoleRun commit = run({QStringLiteral("commit"), records});
    // What is a warning for reading is an error for the commit, since a file generated now would
    // lack the rules of the hidden records.
    QCOMPARE(commit.exitCode, 1);
    QVERIFY2(why(commit).contains(QStringLiteral("line 4: the block \"USB storage\" is damaged")),
             qPrintable(why(commit)));
    QCOMPARE(fileBytes(m_fixture.rootFile(rulesFile)), committed);
    verifyUdevTakesTheRules();
}

// With no rule stored, a record naming one is refused at once, not at the
// commit.
void tst_DeviceScripting::ruleNamesCheckedWithoutRules()
{
    // The file is emptied, not deleted, so the storage can be read and simply holds no rule.
    QVERIFY(writeFileBytes(m_fixture.rootFile(QStringLiteral("/var/lib/klov/rules")), QByteArray()));
    const QByteArray devices = fileBytes(m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices")));
    const ConsoleRun created = run({QStringLiteral("create"), records,
                                    QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"X",)"
                                                   R"("expressions":["KERNEL==\"sd*\""],"rules":["No such rule"]})")});
    // The expression is valid and no user is named, so the unknown rule is the only reason left
    // for the refusal.
    QCOMPARE(created.exitCode, 1);
    QVERIFY2(why(created).contains(QStringLiteral("There is no rule \"No such rule\".")), qPrintable(why(created)));
    // The refusal comes before anything is stored; otherwise the record would make later commits
    // fail.
    QCOMPARE(fileBytes(m_fixture.rootFile(QStringLiteral("/var/lib/klov/devices"))), devices);
}

// A record of negations only takes nearly every device: still possible, but
// the page warns first, and the script's output carries the warning.
void tst_DeviceScripting::allNegationsWarned()
{
    // The only expression is a negation, so it matches whatever is outside the usb subsystem.
    const ConsoleRun created = run({QStringLiteral("create"), records,
                                    QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"Wide","enabled":true,)"
                                                   R"("mode":"0666","expressions":["SUBSYSTEM!=\"usb\""]})")});
    QVERIFY2(created.exitCode == 0, qPrintable(why(created)));
    const QJsonArray dialogs = created.output.value(QStringLiteral("dialogs")).toArray();
    // The count is checked before first(), which must not be called on an empty array.
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("Every expression of the record \"Wide\" is a negation: the record applies to nearly "
                            "every device of the system, disks and terminals included."));
    // The warning does not hold the record back: its line is in the generated file. No user or
    // group was given, so MODE follows the expression directly.
    QVERIFY(readTextFile(m_fixture.rootFile(rulesFile)).contains(QStringLiteral("SUBSYSTEM!=\"usb\", MODE=\"0666\"")));

    // With a plain match among them, no warning.
    const ConsoleRun narrow = run({QStringLiteral("create"), records,
                                   QStringLiteral(R"({"kind":"DeviceHeavyElementData","name":"Narrow","enabled":true,)"
                                                  R"("expressions":["SUBSYSTEM!=\"usb\"","KERNEL==\"sd*\""]})")});
    QVERIFY2(narrow.exitCode == 0, qPrintable(why(narrow)));
    // The expressions of a record must all match, so KERNEL=="sd*" keeps it to a few devices
    // despite the negation beside it.
    QVERIFY(narrow.output.value(QStringLiteral("dialogs")).toArray().isEmpty());
    verifyUdevTakesTheRules();
}

// Needs no display, as the console is run as a command and the tests only read its output and
// files.
QTEST_GUILESS_MAIN(tst_DeviceScripting)
void tst_DeviceScripting::listsOfferCreate_data()
{
    // What a list's operations say of its page for new items, which the
    // tree knows without making the page: Create (4) where the item page
    // is added, besides ReadChildren (8) and the device lists' Commit.
    QTest::addColumn<QString>("path");
    // The mask is kept as text because its highest bit is used: a JSON number read as a double is
    // exact only up to 2 to the power of 53 and would lose the low bits.
    QTest::addColumn<QString>("operations");
    // 0x800000000000000c is the highest bit for Commit, plus 8 for ReadChildren and 4 for Create.
    QTest::newRow("device records") << records << "0x800000000000000c";
    QTest::newRow("device rules") << rules << "0x800000000000000c";
    // 0xc is 8 plus 4: children can be read and items created, but there is no Commit in the MAC
    // lists.
    QTest::newRow("MAC categories") << "LocalComputer/LocalMac/LocalMacCategories"
                                    << "0xc";
    QTest::newRow("MAC levels") << "LocalComputer/LocalMac/LocalMacLevels"
                                << "0xc";
    // Only ReadChildren is set, the case of a list without a page for new items.
    QTest::newRow("integrity levels") << "LocalComputer/LocalMac/LocalMacILevels"
                                      << "0x8";
}

void tst_DeviceScripting::listsOfferCreate()
{
    QFETCH(QString, path);
    QFETCH(QString, operations);
    const ConsoleRun tree = run({QStringLiteral("tree")});
    QVERIFY2(tree.exitCode == 0, qPrintable(why(tree)));
    // The first node of the tree stands for the first name of the path, LocalComputer, so the walk
    // below begins with the second name.
    QJsonObject node = tree.output.value(QStringLiteral("nodes")).toArray().first().toObject();
    const QStringList names = path.split(QLatin1Char('/'));
    // For "LocalComputer/LocalMac/LocalMacLevels" this goes to LocalMac and then to
    // LocalMacLevels.
    for (int i = 1; i < names.size(); ++i)
        node = childNode(node, names.at(i));
    // Makes sure the walk ended at the node wanted, so a wrong path is not reported as a wrong
    // mask.
    QCOMPARE(node.value(QStringLiteral("name")).toString(), names.last());
    QCOMPARE(node.value(QStringLiteral("operations")).toString(), operations);
}

#include "tst_devicescripting.moc"
