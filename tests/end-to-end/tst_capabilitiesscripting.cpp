// The capabilities plug-in through tesk-console's scripting interface, on a
// temporary copy of the sample system: a user is given capabilities from the
// "Capabilities" node under the user, they are read back in the users list
// and changed there, and removed again; each step checked in the capability
// database and the user-action log.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

namespace {

// The first two are paths in the console's tree, the third is a file that rootFile() finds under
// the temporary root. Both tree paths lead to the same entry: what is written through an item of
// the users list is read back through bob's own node, and an item's path is the list's path with
// "/name" added.
const QString usersList = QStringLiteral("LocalComputer/LocalCapabilitiesUsers");
const QString bobNode = QStringLiteral("LocalComputer/LocalUsers/bob/LocalUserCapabilities");
const QString database = QStringLiteral("/var/lib/velcor/cap");

// Both sets go into the JSON exactly as passed, so the caller decides their type: "\"0x3000\""
// becomes a JSON string, "1" a JSON number.
QString capabilities(const QString &linuxSet, const QString &velcorSet, bool valid = true)
{
    // One arg() call with three strings fills all markers in a single pass, so text already
    // inserted is not searched for markers again.
    return QStringLiteral("{\"kind\": \"CapabilitiesElementData\", \"name\": \"bob\", \"linuxCapabilities\": %1,"
                          " \"velcorCapabilities\": %2, \"valid\": %3}")
        .arg(linuxSet, velcorSet, valid ? QStringLiteral("true") : QStringLiteral("false"));
}

// A run without a node in its output gives an empty object, so the comparisons that follow fail
// instead of crashing.
QJsonObject node(const ConsoleRun &run)
{
    return run.output.value(QStringLiteral("node")).toObject();
}

QString lastMessage(const ConsoleRun &run)
{
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    // last() must not be called on an empty array, and a command refused before it runs a task has
    // none.
    return tasks.isEmpty() ? QString() : tasks.last().toObject().value(QStringLiteral("message")).toString();
}

// Turns every log record into one line, type, success, object and text, such as "115 1 bob
// u:default". A whole log can then be compared as a list, order included.
QStringList records(const ConsoleRun &log)
{
    QStringList texts;
    for (const QJsonValue &value : log.output.value(QStringLiteral("records")).toArray()) {
        const QJsonObject record = value.toObject();
        // success is a bool and prints as 1 or 0. Object and text are filled in together, so a
        // percent sign in the object cannot be taken for the marker of the text.
        texts.append(QStringLiteral("%1 %2 %3 %4")
                         .arg(record.value(QStringLiteral("type")).toInt())
                         .arg(record.value(QStringLiteral("success")).toBool())
                         .arg(record.value(QStringLiteral("object")).toString(),
                              record.value(QStringLiteral("text")).toString()));
    }
    return texts;
}

} // namespace

// Each test function relies on init() having set up the sample system anew; the second row of
// givenListedChangedAndRemoved, for one, again expects bob to have no entry.
class tst_CapabilitiesScripting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void givenListedChangedAndRemoved_data();
    void givenListedChangedAndRemoved();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void removedUserTakesCapabilitiesAlong();

private:
    // The arguments are taken by value so the option can be put in front of the command without
    // changing the caller's list.
    ConsoleRun run(QStringList arguments, bool paranoid = false) const
    {
        if (paranoid)
            arguments.prepend(QStringLiteral("--paranoid"));
        return m_fixture.run(arguments);
    }
    // Reads the file again at each call, so a text kept from before a command can be compared with
    // what the command left.
    QString entries() const { return readTextFile(m_fixture.rootFile(database)); }

    ConsoleFixture m_fixture;
};

// Qt Test calls this before each test function and each data row, and does not run the test when a
// check here fails. The fixture is set up before the copy because the plug-in goes into the
// fixture's own directory.
void tst_CapabilitiesScripting::init()
{
    // The macro is joined to the literal by the preprocessor, so the build has to define it as a
    // quoted string.
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-capabilities-plugin.so");
    QVERIFY2(QFile::exists(plugin), "the capabilities plug-in is not built");
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-capabilities-plugin.so")));
}

void tst_CapabilitiesScripting::givenListedChangedAndRemoved_data()
{
    // The rows differ only in the --paranoid option; files, output and log must come out the same
    // for both.
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

// One sequence in which every step starts from what the one before left in the database; the log
// is compared once, at the end, for all of them.
void tst_CapabilitiesScripting::givenListedChangedAndRemoved()
{
    QFETCH(bool, paranoid);
    // The line break in front ties the name to the start of a line, so the end of a longer name,
    // as in "jimbob:", does not match.
    QVERIFY(!entries().contains(QStringLiteral("\nbob:")));
    // The titles before any change are the baseline: bob has to be added behind them, and after
    // his removal the list must equal them again.
    const QStringList sampleUsers = childTitles(node(run({QStringLiteral("read"), usersList})));
    QVERIFY(sampleUsers.contains(QStringLiteral("alice")));

    // Gives one set as hexadecimal text and the other as a plain number, so both accepted forms
    // are covered.
    const ConsoleRun given = run({QStringLiteral("update"), bobNode, capabilities("\"0x3000\"", "1")}, paranoid);
    QVERIFY2(given.exitCode == 0, qPrintable(given.standardError + lastMessage(given)));
    // The entry holds the Velcor set before the Linux set, the reverse of the order in the JSON.
    QVERIFY(entries().contains(QStringLiteral("\nbob:0x1:0x3000\n")));

    const ConsoleRun listed = run({QStringLiteral("read"), usersList});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(childTitles(node(listed)), sampleUsers + QStringList{"bob"});
    const QJsonObject bob = childNode(node(listed), QStringLiteral("bob"));
    QCOMPARE(bob.value(QStringLiteral("caption")).toString(), QStringLiteral("User with personal capabilities: bob"));
    const QJsonObject data = bob.value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("kind")).toString(), QStringLiteral("CapabilitiesElementData"));
    QCOMPARE(data.value(QStringLiteral("linuxCapabilities")).toString(), QStringLiteral("0x3000"));
    // The number 1 went in and the text "0x1" comes back: the output is hexadecimal text whichever
    // form was given.
    QCOMPARE(data.value(QStringLiteral("velcorCapabilities")).toString(), QStringLiteral("0x1"));
    QVERIFY(data.value(QStringLiteral("valid")).toBool());

    // Changed from the list's item; the node under the user reads the same.
    const ConsoleRun changed
        = run({QStringLiteral("update"), usersList + QStringLiteral("/bob"), capabilities("\"0x1001\"", "\"0x5\"")},
              paranoid);
    QVERIFY2(changed.exitCode == 0, qPrintable(changed.standardError + lastMessage(changed)));
    // The output of an update carries the node as it is after the change, so no second read is
    // needed here.
    QCOMPARE(
        node(changed).value(QStringLiteral("data")).toObject().value(QStringLiteral("linuxCapabilities")).toString(),
        QStringLiteral("0x1001"));
    const ConsoleRun readBack = run({QStringLiteral("read"), bobNode});
    QCOMPARE(readBack.exitCode, 0);
    QCOMPARE(node(readBack).value(QStringLiteral("caption")).toString(),
             QStringLiteral("Capabilities local user: bob"));
    QCOMPARE(
        node(readBack).value(QStringLiteral("data")).toObject().value(QStringLiteral("velcorCapabilities")).toString(),
        QStringLiteral("0x5"));

    const ConsoleRun removed = run({QStringLiteral("remove"), usersList + QStringLiteral("/bob")}, paranoid);
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    QVERIFY(removed.output.value(QStringLiteral("removed")).toBool());
    // The node in the output of a removal is the list the item was taken from, not the item.
    QCOMPARE(childTitles(node(removed)), sampleUsers);
    QVERIFY(!entries().contains(QStringLiteral("\nbob:")));
    QVERIFY(entries().contains(QStringLiteral("\nalice:0x3:0x3000\n")));

    // Saving the node without personal capabilities removes the entry; for a
    // user who has none it is done without a record.
    const ConsoleRun none = run({QStringLiteral("update"), bobNode, capabilities("0", "0", false)}, paranoid);
    QVERIFY2(none.exitCode == 0, qPrintable(none.standardError + lastMessage(none)));
    QVERIFY(taskDescriptions(none.output).contains(QStringLiteral("Remove user capabilities")));
    // The kind and "valid": false are enough to remove an entry; the name and both sets may be
    // left out.
    const ConsoleRun alice
        = run({QStringLiteral("update"), QStringLiteral("LocalComputer/LocalUsers/alice/LocalUserCapabilities"),
               QStringLiteral("{\"kind\": \"CapabilitiesElementData\", \"valid\": false}")},
              paranoid);
    QVERIFY2(alice.exitCode == 0, qPrintable(alice.standardError + lastMessage(alice)));
    QVERIFY(!entries().contains(QStringLiteral("\nalice:")));

    // The full log in order: given, changed, bob removed, alice removed. Since the lists must be
    // equal, one extra record would fail the test. In the text the Linux set follows "l" and the
    // Velcor set "v".
    QCOMPARE(records(run({QStringLiteral("log")})), (QStringList{"115 1 bob u:l0x3000:v0x1", "115 1 bob u:l0x1001:v0x5",
                                                                 "115 1 bob u:default", "115 1 alice u:default"}));
}

void tst_CapabilitiesScripting::badInputWritesNothing_data()
{
    QTest::addColumn<QString>("json");
    // In these rows 2 goes with a value whose form is not accepted, 1 with well-formed data
    // refused for what it says.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // 12288 is 0x3000, a set the other test gives with success; what is refused is the decimal
    // form as text.
    QTest::newRow("decimal text") << capabilities("\"12288\"", "0") << 2 << "\"linuxCapabilities\" must be";
    QTest::newRow("negative") << capabilities("0", "-1") << 2 << "\"velcorCapabilities\" must be";
    // This value has only its highest bit set, bit 63, hence the number in the message.
    QTest::newRow("unknown capability") << capabilities("\"0x8000000000000000\"", "0") << 1
                                        << "the Linux capability 63 is not known to this system";
    // The data goes to bob's node, so a name in it has to be bob's.
    QTest::newRow("another user") << QStringLiteral("{\"kind\": \"CapabilitiesElementData\", \"name\": \"carol\"}") << 1
                                  << "the data names the user \"carol\"";
}

void tst_CapabilitiesScripting::badInputWritesNothing()
{
    QFETCH(QString, json);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    const QString before = entries();
    const ConsoleRun refused = run({QStringLiteral("update"), bobNode, json});
    QCOMPARE(refused.exitCode, exitCode);
    QVERIFY2(refused.standardError.contains(error), qPrintable(refused.standardError));
    QCOMPARE(entries(), before);
    // Nothing is logged for a refused update, neither a success nor a failure.
    QVERIFY(records(run({QStringLiteral("log")})).isEmpty());
}

// The sample's device record "Office printer" names alice, and the device tests show the removal
// of such a user refused, so the device records are dropped before she is removed.
void tst_CapabilitiesScripting::removedUserTakesCapabilitiesAlong()
{
    // The console removes the account, then tells every supplement module.
    QVERIFY(m_fixture.dropDeviceRecords());
    QVERIFY(entries().contains(QStringLiteral("\nalice:0x3:0x3000\n")));
    const ConsoleRun removed = run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/alice")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    QVERIFY(taskDescriptions(removed.output).contains(QStringLiteral("Remove user capabilities")));
    QVERIFY(!entries().contains(QStringLiteral("\nalice:")));
    // frank's entry shows that only the removed user's line went.
    QVERIFY(entries().contains(QStringLiteral("\nfrank:0x1:0x400\n")));
    QVERIFY(records(run({QStringLiteral("log")})).contains(QStringLiteral("115 1 alice u:default")));
    QVERIFY(!childTitles(node(run({QStringLiteral("read"), usersList}))).contains(QStringLiteral("alice")));

    // A user without an entry goes without a capabilities record.
    const ConsoleRun bob = run({QStringLiteral("remove"), QStringLiteral("LocalComputer/LocalUsers/bob")});
    QVERIFY2(bob.exitCode == 0, qPrintable(bob.standardError + lastMessage(bob)));
    // Only lines of type 115 for bob are ruled out, since removing the account may log records of
    // other types.
    for (const QString &record : records(run({QStringLiteral("log")})))
        QVERIFY2(!record.startsWith(QLatin1String("115 1 bob")), qPrintable(record));
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_CapabilitiesScripting)
#include "tst_capabilitiesscripting.moc"
