// The MAC plug-in through tesk-console's scripting interface, on a temporary
// copy of the sample system: categories and levels created, renamed and
// removed, and a user's label set, each checked in the databases, the
// user-action log and a read-back.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// Node paths used throughout; a single category or level is reached by adding its number, as in
// categories + "/20".
const QString categories = QStringLiteral("LocalComputer/LocalMac/LocalMacCategories");
const QString levels = QStringLiteral("LocalComputer/LocalMac/LocalMacLevels");
const QString bobLabel = QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserMac");
// The node with the system-wide switches and the services, apart from the "LocalMac" branch that
// holds the lists.
const QString macNode = QStringLiteral("LocalComputer/Mac");

// The data of a category or level. The number serves as name and value: macData(20, "Design")
// gives name "20", value 20 and synonym "Design". The synonym goes in unescaped, so it must not
// hold a quote or a backslash.
QString macData(int value, const QString &synonym)
{
    // The first arg() fills both places marked %1, the second the remaining %2.
    return QStringLiteral("{\"kind\": \"MacElementData\", \"name\": \"%1\", \"value\": %1, \"synonym\": \"%2\"}")
        .arg(value)
        .arg(synonym);
}

// The "data" of the printed node. A run that printed no node gives an empty object, so the
// comparisons made on it fail.
QJsonObject nodeData(const ConsoleRun &run)
{
    return run.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
}

// The message of the task that ran last, added to failure texts and compared where a task is
// expected to fail. Without tasks it is empty, as last() must not be called on an empty array.
QString lastMessage(const ConsoleRun &run)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    return tasks.isEmpty() ? QString() : tasks.last().toObject().value(QStringLiteral("message")).toString();
}

} // namespace

// Each test makes changes through one console run and looks for them in the files of the copy and
// in later runs. A later run knows of a change only through what was stored, so a read-back also
// proves the writing.
class tst_MacScripting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void categoryLifeCycle_data();
    void categoryLifeCycle();
    void levelLifeCycle_data();
    void levelLifeCycle();
    void userLabelIsSetLoggedAndListed();
    void pageRefusesScriptedChange_data();
    void pageRefusesScriptedChange();
    void integrityQuestionGuardsTheLastAdministrator();
    void serviceModeSwitched();
    void controlFailureFailsTheUpdate();

private:
    // The list is taken by value, so adding the option in front leaves the caller's list as it is.
    // No plug-in directory is given here: the fixture's default applies.
    ConsoleRun run(QStringList arguments, bool paranoid = false) const
    {
        if (paranoid)
            arguments.prepend(QStringLiteral("--paranoid"));
        return m_fixture.run(arguments);
    }

    // Its plug-in directory gets the MAC plug-in from init(), which sets the fixture up again
    // before every test and row.
    ConsoleFixture m_fixture;
};

// Checks first that the plug-in was built, so that a missing build is reported in plain words and
// not as a failed copy.
void tst_MacScripting::init()
{
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-mac-plugin.so");
    QVERIFY2(QFile::exists(plugin), "the MAC plug-in is not built");
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // Comes after setUp(), since the target directory belongs to the fixture.
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-mac-plugin.so")));
}

void tst_MacScripting::categoryLifeCycle_data()
{
    QTest::addColumn<bool>("paranoid");
    // Both rows take the same steps and expect the same results, with and without "--paranoid".
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

// Creates, renames and removes category 20. The steps build on each other: the rename needs the
// created category, and the refused creation needs its name to be taken.
void tst_MacScripting::categoryLifeCycle()
{
    QFETCH(bool, paranoid);
    const QString database = m_fixture.rootFile(QStringLiteral("/var/lib/velcor/cat"));

    const ConsoleRun created
        = run({QStringLiteral("create"), categories, macData(20, QStringLiteral("Design"))}, paranoid);
    // Either text may hold the cause: standard error, or the message of the last task.
    QVERIFY2(created.exitCode == 0, qPrintable(created.standardError + lastMessage(created)));
    // The sample system's categories and the new one, once each.
    const QStringList sample{"0", "1", "2", "3", "4", "5"};
    // The list is in order of number; sorted as text, "20" would stand before "3".
    QCOMPARE(childTitles(created.output.value(QStringLiteral("node")).toObject()), sample + QStringList{"20"});
    QVERIFY(readTextFile(database).contains(QStringLiteral("20:Design\n")));

    // The name is taken: refused with the name message, nothing stored.
    const ConsoleRun taken
        = run({QStringLiteral("create"), categories, macData(21, QStringLiteral("Design"))}, paranoid);
    // A refused change ends with 1, while a path that does not exist ends with 2, as the last read
    // of this test shows.
    QCOMPARE(taken.exitCode, 1);
    QCOMPARE(lastMessage(taken), QStringLiteral("Category name \"Design\" already exists"));
    QVERIFY(!readTextFile(database).contains(QStringLiteral("21:")));

    // The number in the data repeats the one in the path, because an existing item cannot change
    // its number; only the name differs.
    const ConsoleRun renamed
        = run({QStringLiteral("update"), categories + QStringLiteral("/20"), macData(20, QStringLiteral("Drafting"))},
              paranoid);
    QVERIFY2(renamed.exitCode == 0, qPrintable(renamed.standardError + lastMessage(renamed)));
    QVERIFY(readTextFile(database).contains(QStringLiteral("20:Drafting\n")));
    // The old name must be gone from the whole file: the line is replaced, not joined by a second
    // one.
    QVERIFY(!readTextFile(database).contains(QStringLiteral("Design")));

    // Read without "--paranoid" in both rows, from what the update stored.
    const ConsoleRun readBack = run({QStringLiteral("read"), categories + QStringLiteral("/20")});
    QCOMPARE(readBack.exitCode, 0);
    QCOMPARE(nodeData(readBack).value(QStringLiteral("synonym")).toString(), QStringLiteral("Drafting"));
    QCOMPARE(readBack.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("caption")).toString(),
             QStringLiteral("MAC category: 20:Drafting"));

    const ConsoleRun removed = run({QStringLiteral("remove"), categories + QStringLiteral("/20")}, paranoid);
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    // The node printed by the removal is the list, back to exactly the sample's categories.
    QCOMPARE(childTitles(removed.output.value(QStringLiteral("node")).toObject()), sample);
    QVERIFY(!readTextFile(database).contains(QStringLiteral("Drafting")));
    // Removing 20 must leave the other entries alone, also the one whose number is the last digit
    // of 20.
    QVERIFY(readTextFile(database).contains(QStringLiteral("0:Personnel\n")));

    // The removed category is gone for the next console too.
    const ConsoleRun gone = run({QStringLiteral("read"), categories + QStringLiteral("/20")});
    QCOMPARE(gone.exitCode, 2);
}

void tst_MacScripting::levelLifeCycle_data()
{
    // The level test has the same single column, so it uses the same rows.
    categoryLifeCycle_data();
}

// The same steps for level 7 as for a category, with the file-system initialisation log watched as
// well.
void tst_MacScripting::levelLifeCycle()
{
    QFETCH(bool, paranoid);
    const QString database = m_fixture.rootFile(QStringLiteral("/var/lib/velcor/lev"));
    const QString initLog = m_fixture.rootFile(QStringLiteral("/var/lib/qim/init-fs.log"));

    const ConsoleRun created = run({QStringLiteral("create"), levels, macData(7, QStringLiteral("Top"))}, paranoid);
    QVERIFY2(created.exitCode == 0, qPrintable(created.standardError + lastMessage(created)));
    QCOMPARE(childTitles(created.output.value(QStringLiteral("node")).toObject()),
             (QStringList{"0", "1", "2", "3", "7"}));
    QVERIFY(readTextFile(database).contains(QStringLiteral("7:Top\n")));
    // The file-system labels were initialised again after the change.
    QCOMPARE(readTextFile(initLog).count(QLatin1Char('\n')), 1);

    // Here the number is taken, not the name: level 3 is in the sample. The category test covers
    // the clash of names.
    const ConsoleRun taken = run({QStringLiteral("create"), levels, macData(3, QStringLiteral("Other"))}, paranoid);
    QCOMPARE(taken.exitCode, 1);
    QCOMPARE(lastMessage(taken), QStringLiteral("Level value \"3\" already exists"));

    const ConsoleRun renamed = run(
        {QStringLiteral("update"), levels + QStringLiteral("/7"), macData(7, QStringLiteral("Highest"))}, paranoid);
    QVERIFY2(renamed.exitCode == 0, qPrintable(renamed.standardError + lastMessage(renamed)));
    QVERIFY(readTextFile(database).contains(QStringLiteral("7:Highest\n")));

    const ConsoleRun removed = run({QStringLiteral("remove"), levels + QStringLiteral("/7")}, paranoid);
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    QCOMPARE(childTitles(removed.output.value(QStringLiteral("node")).toObject()), (QStringList{"0", "1", "2", "3"}));
    // Neither "7:Top" nor "7:Highest" may be left.
    QVERIFY(!readTextFile(database).contains(QStringLiteral("7:")));
    // The log had one line after the creation. The refused creation, the rename and the removal
    // together add just one more, so not every change to a level starts the initialisation.
    QCOMPARE(readTextFile(initLog).count(QLatin1Char('\n')), 2);
}

// One update of bob's label has to reach the label database, the action log, the label's own node
// and the user lists of the categories and levels it names.
void tst_MacScripting::userLabelIsSetLoggedAndListed()
{
    // 0x5 is 1 + 4, the categories 0 and 2; 63 is the highest integrity level.
    const QString label = QStringLiteral(
        "{\"properties\": {\"name\": \"bob\", \"minLevel\": 0, \"maxLevel\": 3, \"minCategory\": \"0x0\","
        " \"maxCategory\": \"0x5\", \"maxILevel\": 63}}");
    const ConsoleRun updated = run({QStringLiteral("update"), bobLabel, label});
    QVERIFY2(updated.exitCode == 0, qPrintable(updated.standardError + lastMessage(updated)));
    // The database puts each level before its category set: 0 and 0x0 for the minimum, then 3 and
    // 0x5 for the maximum.
    QVERIFY(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/velcor/mac")))
                .contains(QStringLiteral("bob:0:0x0:3:0x5\n")));

    const ConsoleRun log = run({QStringLiteral("log")});
    const QJsonArray records = log.output.value(QStringLiteral("records")).toArray();
    // A single update is logged as two records, first the label, then the integrity level; the
    // type tells them apart.
    QCOMPARE(records.size(), 2);
    const QJsonObject labelRecord = records.at(0).toObject();
    QCOMPARE(labelRecord.value(QStringLiteral("type")).toInt(), 0x83);
    QCOMPARE(labelRecord.value(QStringLiteral("object")).toString(), QStringLiteral("bob"));
    // The log has another order than the database: both levels first, then both sets.
    QCOMPARE(labelRecord.value(QStringLiteral("text")).toString(), QStringLiteral("0:3:0x0:0x5"));
    QVERIFY(labelRecord.value(QStringLiteral("success")).toBool());
    const QJsonObject integrityRecord = records.at(1).toObject();
    QCOMPARE(integrityRecord.value(QStringLiteral("type")).toInt(), 0x93);
    QCOMPARE(integrityRecord.value(QStringLiteral("text")).toString(), QStringLiteral("0:63"));

    const ConsoleRun readBack = run({QStringLiteral("read"), bobLabel});
    QCOMPARE(readBack.exitCode, 0);
    const QJsonObject properties = nodeData(readBack).value(QStringLiteral("properties")).toObject();
    QCOMPARE(properties.value(QStringLiteral("maxLevel")).toInt(), 3);
    // A category set comes back as hexadecimal text, while the levels come back as numbers.
    QCOMPARE(properties.value(QStringLiteral("maxCategory")).toString(), QStringLiteral("0x5"));
    QCOMPARE(properties.value(QStringLiteral("maxILevel")).toInt(), 63);

    // The lists name bob where the new label puts him: categories 0 and 2,
    // levels 0 and 3 (not 1 and 2 in between).
    const ConsoleRun categoryList = run({QStringLiteral("read"), categories});
    const QJsonObject categoryNode = categoryList.output.value(QStringLiteral("node")).toObject();
    // The digits of 0x5, passed on as the failure text so that a miss shows which category lacks
    // bob.
    for (const char *digit : {"0", "2"}) {
        const QJsonArray users = childNode(categoryNode, QLatin1String(digit))
                                     .value(QStringLiteral("data"))
                                     .toObject()
                                     .value(QStringLiteral("users"))
                                     .toArray();
        QVERIFY2(users.contains(QStringLiteral("bob")), digit);
    }
    // Category 1 lies between the two but its bit is not in 0x5, so a list made from a range
    // instead of the bits would fail here.
    QVERIFY(!childNode(categoryNode, QStringLiteral("1"))
                 .value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("users"))
                 .toArray()
                 .contains(QStringLiteral("bob")));
    const ConsoleRun levelList = run({QStringLiteral("read"), levels});
    const QJsonObject levelNode = levelList.output.value(QStringLiteral("node")).toObject();
    for (const char *level : {"0", "3"}) {
        QVERIFY2(childNode(levelNode, QLatin1String(level))
                     .value(QStringLiteral("data"))
                     .toObject()
                     .value(QStringLiteral("users"))
                     .toArray()
                     .contains(QStringLiteral("bob")),
                 level);
    }
    // Only the minimum and the maximum level name the user; level 2 lies within the label's range
    // and still must not.
    QVERIFY(!childNode(levelNode, QStringLiteral("2"))
                 .value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("users"))
                 .toArray()
                 .contains(QStringLiteral("bob")));
}

// Each row holds the complete console arguments and the exact reason expected, so a changed
// wording of a message has to be changed here too.
void tst_MacScripting::pageRefusesScriptedChange_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("reason");

    // Builds an update of bob's label from just the properties a row is about; they are pasted in
    // as JSON and need their own quotes.
    const auto label = [](const char *properties) {
        return QStringList{QStringLiteral("update"), bobLabel,
                           QStringLiteral("{\"properties\": {%1}}").arg(QLatin1String(properties))};
    };
    QTest::newRow("digit above 63") << QStringList{"create", categories, macData(70, "X")}
                                    << "Digit 70 is outside the range 0 to 63.";
    QTest::newRow("digit -1") << QStringList{"create", categories, macData(-1, "X")}
                              << "Digit -1 is outside the range 0 to 63.";
    QTest::newRow("level above 255") << QStringList{"create", levels, macData(300, "X")}
                                     << "Level 300 is outside the range 0 to 255.";
    // A name of blanks counts as no name.
    QTest::newRow("unnamed category") << QStringList{"create", categories, macData(9, "  ")} << "Enter a name.";
    // The path names level 3 and the data says 4: an update may not move an item to another
    // number.
    QTest::newRow("number of an existing level")
        << QStringList{"update", levels + QStringLiteral("/3"), macData(4, "Top")}
        << "The number of an existing item cannot be changed (3, not 4).";
    QTest::newRow("minimum above maximum")
        << label("\"minLevel\": 3, \"maxLevel\": 1") << "The minimum level must not be higher than the maximum level.";
    // 0x3 holds the categories 0 and 1, 0x1 only category 0, so category 1 is missing from the
    // maximum.
    QTest::newRow("minimum categories beyond maximum")
        << label("\"minCategory\": \"0x3\", \"maxCategory\": \"0x1\"")
        << "Every category of the minimum label must also be in the maximum label.";
    // 0x105 is 0x100 + 0x4 + 0x1. The sample defines the categories 0 to 5, so 0 and 2 are
    // accepted and the message names only the rest, 0x100.
    QTest::newRow("undefined categories") << label("\"maxCategory\": \"0x105\"") << "Categories 0x100 are not defined.";
    // 256 is not defined either, but the message about the range is the one expected.
    QTest::newRow("level out of range") << label("\"maxLevel\": 256") << "Level 256 is outside the range 0 to 255.";
    // 9 is within the range, but the sample has only the levels 0 to 3.
    QTest::newRow("undefined level") << label("\"maxLevel\": 9") << "Level 9 is not defined.";
    QTest::newRow("integrity level above the highest")
        << label("\"maxILevel\": 64") << "Integrity level 64 is outside the range 0 to 63.";
    QTest::newRow("negative integrity level")
        << label("\"maxILevel\": -1") << "Integrity level -1 is outside the range 0 to 63.";
    // A name in the data must be that of the user whose label the path names.
    QTest::newRow("another user's name") << label("\"name\": \"alice\", \"maxLevel\": 1")
                                         << "The data is for the user \"alice\", but this is the label of \"bob\".";
    QTest::newRow("category set that is no number")
        << label("\"maxCategory\": \"five\"") << "\"maxCategory\" must be a category set (\"0x...\").";
}

// Keeps the contents of the four databases, runs the change and demands that nothing but the
// refusal is left of it: no change task, no changed file, no log.
void tst_MacScripting::pageRefusesScriptedChange()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, reason);
    const QStringList files
        = {"/var/lib/velcor/cat", "/var/lib/velcor/lev", "/var/lib/velcor/mac", "/var/lib/velcor/mic"};
    QStringList before;
    for (const QString &file : files)
        before.append(readTextFile(m_fixture.rootFile(file)));

    const ConsoleRun refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    // The reason stands on its own in the output and follows a fixed introduction on standard
    // error.
    QCOMPARE(refused.output.value(QStringLiteral("refused")).toString(), reason);
    QVERIFY2(refused.standardError.contains(QStringLiteral("refused the change: ") + reason),
             qPrintable(refused.standardError));
    // No change task ran, nothing was written or logged.
    for (const QString &description : taskDescriptions(refused.output))
        QVERIFY2(!description.startsWith(QLatin1String("Create")) && !description.startsWith(QLatin1String("Update")),
                 qPrintable(description));
    // The contents are compared whole and by index, so "before" must be filled in the order of
    // "files".
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(readTextFile(m_fixture.rootFile(files.at(i))), before.at(i));
    // The log must not exist at all, so even a record of a failed attempt would show.
    QVERIFY(!QFile::exists(m_fixture.rootFile(QStringLiteral("/var/log/tesk/user-actions.log"))));
}

void tst_MacScripting::integrityQuestionGuardsTheLastAdministrator()
{
    // alice and bob, both in "orvel-admin", hold the highest level 63: the
    // first may lower hers without a question, the second is asked, and the
    // question's escape answer (No) refuses the change.
    const QString mic = m_fixture.rootFile(QStringLiteral("/var/lib/velcor/mic"));
    // Has to come before bob's update: once alice is stored with 10, bob is the last administrator
    // with level 63.
    const ConsoleRun first
        = run({QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/alice/LocalUserMac"),
               QStringLiteral("{\"properties\": {\"maxILevel\": 10}}")});
    QVERIFY2(first.exitCode == 0, qPrintable(first.standardError + lastMessage(first)));
    // An empty list of dialogs shows that no question was asked while another administrator still
    // held 63.
    QVERIFY(first.output.value(QStringLiteral("dialogs")).toArray().isEmpty());
    QVERIFY(readTextFile(mic).contains(QStringLiteral("alice:10\n")));

    // The same change as for alice; only the state she left behind makes the difference.
    const ConsoleRun second
        = run({QStringLiteral("update"), bobLabel, QStringLiteral("{\"properties\": {\"maxILevel\": 10}}")});
    QCOMPARE(second.exitCode, 1);
    const QJsonArray dialogs = second.output.value(QStringLiteral("dialogs")).toArray();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Integrity level"));
    QCOMPARE(dialogs.at(0).toObject().value(QStringLiteral("answer")).toString(), QStringLiteral("No"));
    // The output must give a reason, but its wording is not fixed here.
    QVERIFY(!second.output.value(QStringLiteral("refused")).toString().isEmpty());
    // The stored level has to be unchanged after the answer No.
    QVERIFY(readTextFile(mic).contains(QStringLiteral("bob:63\n")));
}

// Reads the services, switches Apache off and follows that through its configuration file, the
// restart log, the dialogs and a new read.
void tst_MacScripting::serviceModeSwitched()
{
    // The sample system: Apache's mode on and its unit running, Cups' mode
    // commented out and its unit stopped.
    const ConsoleRun read = run({QStringLiteral("read"), macNode});
    QVERIFY2(read.exitCode == 0, qPrintable(read.standardError));
    const QJsonObject services
        = nodeData(read).value(QStringLiteral("properties")).toObject().value(QStringLiteral("Services")).toObject();
    // The property comes wrapped as a type name and a value, and the update below has to send it
    // in the same form.
    QCOMPARE(services.value(QStringLiteral("type")).toString(), QStringLiteral("Mac::ServiceInfoList"));
    const QJsonArray list = services.value(QStringLiteral("value")).toArray();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Apache"));
    QCOMPARE(list.at(0).toObject().value(QStringLiteral("enabled")).toBool(), true);
    QCOMPARE(list.at(1).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Cups"));
    QCOMPARE(list.at(1).toObject().value(QStringLiteral("enabled")).toBool(), false);

    const QString apacheConf = m_fixture.rootFile(QStringLiteral("/etc/apache2/apache2.conf"));
    // Makes sure the mode is on beforehand, so that "off" later proves a change. The line breaks
    // around the text keep a commented-out line from matching.
    QVERIFY(readTextFile(apacheConf).contains(QStringLiteral("\nOrvelMode on\n")));
    // The update sends the whole list. Cups is sent as it already is, disabled, so Apache is the
    // only real change.
    const QString update
        = QStringLiteral("{\"properties\": {\"Services\": {\"type\": \"Mac::ServiceInfoList\", \"value\": "
                         "[{\"name\": \"Apache\", \"enabled\": false}, {\"name\": \"Cups\", \"enabled\": false}]}}}");
    const ConsoleRun updated = run({QStringLiteral("update"), macNode, update});
    QVERIFY2(updated.exitCode == 0, qPrintable(updated.standardError + lastMessage(updated)));
    QVERIFY(readTextFile(apacheConf).contains(QStringLiteral("\nOrvelMode off\n")));
    QVERIFY(!readTextFile(apacheConf).contains(QStringLiteral("OrvelMode on")));
    // The complete log is compared: one restart of apache2 and none for Cups, whose mode did not
    // change.
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/systemd-standin/restarts.log"))),
             QStringLiteral("restart apache2\n"));
    // The reboot offer was declined: nothing was asked of the desktop.
    const QJsonArray dialogs = updated.output.value(QStringLiteral("dialogs")).toArray();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Reboot system"));
    QVERIFY(!QFile::exists(m_fixture.rootFile(QStringLiteral("/var/lib/vorn-wmfunc/requests.log"))));

    // A new console has to find the mode in the configuration file, not in anything the updating
    // run kept.
    const ConsoleRun readBack = run({QStringLiteral("read"), macNode});
    const QJsonArray after = nodeData(readBack)
                                 .value(QStringLiteral("properties"))
                                 .toObject()
                                 .value(QStringLiteral("Services"))
                                 .toObject()
                                 .value(QStringLiteral("value"))
                                 .toArray();
    QCOMPARE(after.size(), 2);
    QCOMPARE(after.at(0).toObject().value(QStringLiteral("enabled")).toBool(), false);
}

// Takes the control program out of the copy before the update, so the switch cannot be carried
// out.
void tst_MacScripting::controlFailureFailsTheUpdate()
{
    // The control program fails (here: it is missing from the root): the
    // switch fails the task and no reboot is offered.
    QVERIFY(QFile::remove(m_fixture.rootFile(QStringLiteral("/usr/sbin/orvel-mac-control"))));
    // Switching "on" to false makes the task call the program with "disable", as the message
    // checked below shows.
    const ConsoleRun updated
        = run({QStringLiteral("update"), macNode, QStringLiteral("{\"properties\": {\"on\": false}}")});
    QCOMPARE(updated.exitCode, 1);
    const QJsonArray tasks = updated.output.value(QStringLiteral("tasks")).toArray();
    // The failed task must be the last one: nothing runs after it.
    QCOMPARE(tasks.last().toObject().value(QStringLiteral("description")).toString(), QStringLiteral("MAC update"));
    QCOMPARE(tasks.last().toObject().value(QStringLiteral("status")).toInt(), 1);
    // Missing from the root, it is not looked for on the host's PATH.
    QVERIFY2(lastMessage(updated).startsWith(m_fixture.rootFile(QStringLiteral("/usr/sbin/orvel-mac-control"))
                                             + QStringLiteral(" disable could not be started")),
             qPrintable(lastMessage(updated)));
    // A successful switch of a service offers a reboot in a dialog; after this failure no dialog
    // may appear.
    QVERIFY(updated.output.value(QStringLiteral("dialogs")).toArray().isEmpty());
    // The stored boot setting still says "on", so the failed update left it alone.
    QCOMPARE(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/orvel/mac-boot"))), QStringLiteral("on\n"));
}

// Runs the tests with a QCoreApplication, so this program needs no display.
QTEST_GUILESS_MAIN(tst_MacScripting)
#include "tst_macscripting.moc"
