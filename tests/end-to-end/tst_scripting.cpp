// tesk-console's scripting interface, run as a program on a temporary copy
// of the sample system.

#include "consolerun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Both nodes come from the test plug-in that init() copies, so they exist only in runs that use
// the fixture's plug-in folder.
const QString settingPath = QStringLiteral("LocalComputer/LocalPolicyAccount/TestSetting");
const QString itemsPath = QStringLiteral("LocalComputer/LocalSecurity/TestItems");

} // namespace

// QtTest calls init() before each test function and each data row, so rows do not build on one
// another. Within one function the runs share the same root on purpose: an update is followed by a
// read and a look at the log, and a create by a second create, a commit and a remove.
class tst_Scripting : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void treeShowsTheConsoleNodesUsersAndGroups();
    void treeOfAPathReadsIt();
    void everyUserOfALargeListGetsItsSupplement();
    void onlyTheListsOnTheWayAreRead_data();
    void onlyTheListsOnTheWayAreRead();
    void readDeliversThePageDataAndAnswersDialogs();
    void updateIsLoggedAndReadBack_data();
    void updateIsLoggedAndReadBack();
    void pageRefusalEndsTheCommand_data();
    void pageRefusalEndsTheCommand();
    void createRemoveCommit_data();
    void createRemoveCommit();
    void errorsAndExitCodes_data();
    void errorsAndExitCodes();
    void pluginFolderProblems();
    void pluginsListing();
    void changesNeedAnAdministrator_data();
    void changesNeedAnAdministrator();
    void macPluginIsListed();

private:
    // Passes everything on to the fixture. pluginDir is given only by pluginFolderProblems(), and
    // prefix only by changesNeedAnAdministrator(), which puts the setpriv command there.
    ConsoleRun run(const QStringList &arguments, const QString &pluginDir = QString(),
                   const QStringList &prefix = {}) const
    {
        return m_fixture.run(arguments, pluginDir, prefix);
    }

    ConsoleFixture m_fixture;
};

// A failure here keeps QtTest from running the test function, so the tests do not check again that
// the test plug-in is there. QFile::copy() refuses to overwrite, so the plug-in folder must not
// hold this file yet.
void tst_Scripting::init()
{
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    QVERIFY(QFile::copy(QStringLiteral(TESK_TEST_PLUGIN),
                        m_fixture.pluginDirectory() + QStringLiteral("/libtesk-console-test-plugin.so")));
}

void tst_Scripting::treeShowsTheConsoleNodesUsersAndGroups()
{
    const ConsoleRun tree = run({QStringLiteral("tree")});
    QVERIFY2(tree.exitCode == 0, qPrintable(tree.standardError));
    // Without a path the command delivers an array "nodes"; with a path it delivers a single
    // object "node", as treeOfAPathReadsIt() expects.
    const QJsonArray nodes = tree.output.value(QStringLiteral("nodes")).toArray();
    QCOMPARE(nodes.size(), 1);
    const QJsonObject computer = nodes.first().toObject();
    QCOMPARE(computer.value(QStringLiteral("name")).toString(), QStringLiteral("LocalComputer"));
    // Operations are delivered as hexadecimal text, not as a number. The computer node offers
    // none, which fits the "offers no reading" row of errorsAndExitCodes_data().
    QCOMPARE(computer.value(QStringLiteral("operations")).toString(), QStringLiteral("0x0"));
    for (const char *name : {"LocalSecurity", "LocalPolicyAccount", "LocalUsers", "LocalGroups"})
        QVERIFY2(!childNode(computer, QLatin1String(name)).isEmpty(), name);

    const QJsonObject users = childNode(computer, QStringLiteral("LocalUsers"));
    QCOMPARE(users.value(QStringLiteral("operations")).toString(), QStringLiteral("0x8"));
    const QStringList userTitles = childTitles(users);
    // The number of accounts in the sample system. everyUserOfALargeListGetsItsSupplement() counts
    // on the same 23, so an account added to the sample changes both places.
    QCOMPARE(userTitles.size(), 23);
    for (const char *name : {"root", "nobody", "alice", "oscar"})
        QVERIFY2(userTitles.contains(QLatin1String(name)), name);
    const QJsonObject alice = childNode(users, QStringLiteral("alice"));
    QCOMPARE(alice.value(QStringLiteral("type")).toString(), QStringLiteral("LocalUser"));
    QCOMPARE(alice.value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("properties"))
                 .toObject()
                 .value(QStringLiteral("uid"))
                 .toInt(),
             1000);
    // Code 1 reached the plug-in's supplement module for every user, and
    // the console's own summary, which comes last.
    QCOMPARE(childTitles(alice), (QStringList{"alice", "alice"}));
    // Both children carry the user's name as title, so only the type tells the console's summary
    // from the plug-in's node. Taking last() also checks the order.
    QCOMPARE(
        alice.value(QStringLiteral("children")).toArray().last().toObject().value(QStringLiteral("type")).toString(),
        QStringLiteral("LocalUserSummary"));
    QCOMPARE(childNode(alice, QStringLiteral("alice")).value(QStringLiteral("type")).toString(),
             QStringLiteral("TestUser"));
    // A node that is no list and has no children carries no "children".
    QVERIFY(!childNode(alice, QStringLiteral("alice")).contains(QStringLiteral("children")));

    const QStringList groupTitles = childTitles(childNode(computer, QStringLiteral("LocalGroups")));
    QVERIFY(groupTitles.contains(QStringLiteral("orvel-admin")));
    QVERIFY(groupTitles.contains(QStringLiteral("developers")));

    // The plug-in's nodes hang under their parents; a list not read has no
    // "children".
    QVERIFY(
        !childNode(childNode(computer, QStringLiteral("LocalPolicyAccount")), QStringLiteral("TestSetting")).isEmpty());
    const QJsonObject items
        = childNode(childNode(computer, QStringLiteral("LocalSecurity")), QStringLiteral("TestItems"));
    QVERIFY(!items.isEmpty());
    // The key must be absent, not just empty: a list that was read and has no items does carry
    // "children", as createRemoveCommit() checks after its remove.
    QVERIFY(!items.contains(QStringLiteral("children")));

    // The two tasks are the reads of the users and of the groups, so the count also shows that the
    // plug-in's list and setting were not read. It keeps the loop below from passing on an empty
    // array as well.
    QCOMPARE(taskDescriptions(tree.output).size(), 2);
    for (const QJsonValue &task : tree.output.value(QStringLiteral("tasks")).toArray())
        QCOMPARE(task.toObject().value(QStringLiteral("status")).toInt(), 2);
    // Reading the empty test setting would raise its warning, as
    // readDeliversThePageDataAndAnswersDialogs() shows. No dialog here means that the tree left
    // that page alone.
    QVERIFY(tree.output.value(QStringLiteral("dialogs")).toArray().isEmpty());
}

void tst_Scripting::treeOfAPathReadsIt()
{
    // mkpath() also creates missing parent folders and succeeds if the folder is already there.
    QVERIFY(QDir().mkpath(m_fixture.root() + QStringLiteral("/etc/tesk-test")));
    QFile items(m_fixture.root() + QStringLiteral("/etc/tesk-test/items"));
    QVERIFY(items.open(QIODevice::WriteOnly));
    items.write("first\nsecond\n");
    // Closing writes out the buffered text; the command started next reads the file from disk and
    // would otherwise miss it.
    items.close();

    const ConsoleRun tree = run({QStringLiteral("tree"), itemsPath});
    QVERIFY2(tree.exitCode == 0, qPrintable(tree.standardError));
    const QJsonObject node = tree.output.value(QStringLiteral("node")).toObject();
    QCOMPARE(node.value(QStringLiteral("name")).toString(), QStringLiteral("TestItems"));
    // Naming the list itself makes the command read it, one item for each line of the file. The
    // plain "tree" of the test above left the same list without children.
    QCOMPARE(childTitles(node), (QStringList{"first", "second"}));
    QVERIFY(taskDescriptions(tree.output).contains(QStringLiteral("Read test items")));

    // A segment may also be an operation type: the first user.
    const ConsoleRun first = run({QStringLiteral("tree"), QStringLiteral("LocalComputer/LocalUsers/LocalUser")});
    QCOMPARE(first.exitCode, 0);
    QCOMPARE(first.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("title")).toString(),
             QStringLiteral("root"));
}

// The supplement modules get the users of a long list a few thousand at a
// time; the command still waits for all of them.
void tst_Scripting::everyUserOfALargeListGetsItsSupplement()
{
    // Appending keeps the 23 sample accounts, which the total below includes.
    QFile passwd(m_fixture.rootFile(QStringLiteral("/etc/passwd")));
    QVERIFY(passwd.open(QIODevice::Append));
    // Each arg() call fills both places of its marker: i = 0 gives
    // "u0:x:20000:20000::/home/u0:/bin/sh", and the last account is u4499 with the id 24499. The
    // names and ids are thus unique among the added accounts.
    for (int i = 0; i < 4500; ++i)
        passwd.write(QStringLiteral("u%1:x:%2:%2::/home/u%1:/bin/sh\n").arg(i).arg(20000 + i).toLatin1());
    // The buffered lines must be on disk before the command starts, or the last accounts would be
    // missing from its list.
    passwd.close();

    const ConsoleRun tree = run({QStringLiteral("tree"), QStringLiteral("LocalComputer/LocalUsers")});
    QVERIFY2(tree.exitCode == 0, qPrintable(tree.standardError));
    const QJsonArray users
        = tree.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("children")).toArray();
    // Checked before the loop, which looks only at the users that were delivered and would not
    // notice a missing one.
    QCOMPARE(users.size(), 23 + 4500);
    // Each user must have exactly two children under its own title, the plug-in's node and the
    // console's summary. A command that ended before all supplements had arrived would leave some
    // users with fewer. The failure message names the first such user.
    for (const QJsonValue &user : users) {
        const QJsonObject node = user.toObject();
        const QString title = node.value(QStringLiteral("title")).toString();
        QVERIFY2(childTitles(node) == (QStringList{title, title}), qPrintable(title));
    }
}

void tst_Scripting::onlyTheListsOnTheWayAreRead_data()
{
    // The two flags tell whether the command is expected to read the users list and the groups
    // list. The computer node holds both lists, so both flags are true; a single user needs only
    // the first; the test plug-in's own list needs neither, although that list itself is read.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("users");
    QTest::addColumn<bool>("groups");
    QTest::newRow("tree") << QStringList{"tree"} << true << true;
    QTest::newRow("tree of the computer") << QStringList{"tree", "LocalComputer"} << true << true;
    QTest::newRow("tree of the users") << QStringList{"tree", "LocalComputer/LocalUsers"} << true << false;
    QTest::newRow("a user") << QStringList{"read", "LocalComputer/LocalUsers/alice"} << true << false;
    QTest::newRow("a group") << QStringList{"tree", "LocalComputer/LocalGroups/developers"} << false << true;
    QTest::newRow("another branch") << QStringList{"read", settingPath} << false << false;
    QTest::newRow("a list elsewhere") << QStringList{"tree", itemsPath} << false << false;
}

// A command reads the users and groups lists only when its node is one of
// them, lies below one or holds one: a large system's accounts are not read
// for a setting elsewhere.
void tst_Scripting::onlyTheListsOnTheWayAreRead()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, users);
    QFETCH(bool, groups);
    const ConsoleRun result = run(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.standardError));
    const QStringList tasks = taskDescriptions(result.output);
    // Comparing the count with 1, instead of asking whether the task occurs, also catches a list
    // that is read twice in one command.
    QCOMPARE(tasks.count(QStringLiteral("Read local users")), users ? 1 : 0);
    QCOMPARE(tasks.count(QStringLiteral("Read local groups")), groups ? 1 : 0);
}

void tst_Scripting::readDeliversThePageDataAndAnswersDialogs()
{
    const ConsoleRun read = run({QStringLiteral("read"), settingPath});
    QVERIFY2(read.exitCode == 0, qPrintable(read.standardError));
    const QJsonObject data
        = read.output.value(QStringLiteral("node")).toObject().value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("kind")).toString(), QStringLiteral("ElementData"));
    const QJsonObject properties = data.value(QStringLiteral("properties")).toObject();
    QCOMPARE(properties.value(QStringLiteral("value")).toString(), QString());
    // The mask travels as text because it needs all 64 bits. As a JSON number read into a double,
    // which holds 53 bits exactly, 0x8000000000000068 would be rounded to 0x8000000000000000 and
    // the low bits 0x68 would be lost.
    QCOMPARE(properties.value(QStringLiteral("mask")).toString(), QStringLiteral("0x8000000000000068"));
    QVERIFY(taskDescriptions(read.output).contains(QStringLiteral("Read test setting")));

    // The page's modal warning was answered, not waited for.
    const QJsonArray dialogs = read.output.value(QStringLiteral("dialogs")).toArray();
    // The warning depends on the setting being empty, as it is in the fresh root. After an update
    // to "on" the same read raises no dialog, which updateIsLoggedAndReadBack() checks.
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Warning"));
    QCOMPARE(dialogs.first().toObject().value(QStringLiteral("text")).toString(),
             QStringLiteral("The test setting is empty."));

    // A console node: a user read again from the file.
    const ConsoleRun user = run({QStringLiteral("read"), QStringLiteral("LocalComputer/LocalUsers/nobody")});
    QCOMPARE(user.exitCode, 0);
    QCOMPARE(user.output.value(QStringLiteral("node"))
                 .toObject()
                 .value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("properties"))
                 .toObject()
                 .value(QStringLiteral("uid"))
                 .toInt(),
             65534);
}

void tst_Scripting::updateIsLoggedAndReadBack_data()
{
    // The same steps run without and with the --paranoid option; the expected results differ only
    // in how often the element is read and in what the update's own output can show.
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

void tst_Scripting::updateIsLoggedAndReadBack()
{
    QFETCH(bool, paranoid);
    // The script carries no "kind", so an update of this element must work without one. An unknown
    // kind is refused, as errorsAndExitCodes_data() shows.
    QStringList update
        = {QStringLiteral("update"), settingPath, QStringLiteral("{\"properties\": {\"value\": \"on\"}}")};
    // The option goes in front of the command name, as it does in createRemoveCommit().
    if (paranoid)
        update.prepend(QStringLiteral("--paranoid"));
    const ConsoleRun updated = run(update);
    QVERIFY2(updated.exitCode == 0, qPrintable(updated.standardError));
    // The file holds the value followed by a line break, so "on" is stored as "on\n".
    QCOMPARE(readTextFile(m_fixture.root() + QStringLiteral("/etc/tesk-test/setting")), QStringLiteral("on\n"));
    // The page is read before it takes the data, as when the node is
    // selected; with "paranoid" the base after-run reads the element again.
    QCOMPARE(taskDescriptions(updated.output).count(QStringLiteral("Read test setting")), paranoid ? 2 : 1);
    // Only here has the element been read again after the write, so the node in the output can be
    // expected to show the new value. Without the option the separate read below does this check.
    if (paranoid) {
        QCOMPARE(updated.output.value(QStringLiteral("node"))
                     .toObject()
                     .value(QStringLiteral("data"))
                     .toObject()
                     .value(QStringLiteral("properties"))
                     .toObject()
                     .value(QStringLiteral("value"))
                     .toString(),
                 QStringLiteral("on"));
    }

    // A new run has nothing left over from the update, so the value it delivers must have come
    // from the root.
    const ConsoleRun read = run({QStringLiteral("read"), settingPath});
    QCOMPARE(read.exitCode, 0);
    QCOMPARE(read.output.value(QStringLiteral("node"))
                 .toObject()
                 .value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("properties"))
                 .toObject()
                 .value(QStringLiteral("value"))
                 .toString(),
             QStringLiteral("on"));
    // The setting is no longer empty, so its page has nothing to warn about.
    QVERIFY(read.output.value(QStringLiteral("dialogs")).toArray().isEmpty());

    const ConsoleRun log = run({QStringLiteral("log")});
    QCOMPARE(log.exitCode, 0);
    const QJsonArray records = log.output.value(QStringLiteral("records")).toArray();
    // An update and a read have run by now, and only the update left a record. With --paranoid the
    // additional read must not add one either.
    QCOMPARE(records.size(), 1);
    const QJsonObject record = records.first().toObject();
    QCOMPARE(record.value(QStringLiteral("type")).toInt(), 0x83);
    QCOMPARE(record.value(QStringLiteral("success")).toBool(), true);
    QCOMPARE(record.value(QStringLiteral("object")).toString(), QStringLiteral("TestSetting"));
    QCOMPARE(record.value(QStringLiteral("text")).toString(), QStringLiteral("on"));
    // The time differs from run to run, so it is only required to parse as an ISO date with
    // milliseconds.
    QVERIFY(QDateTime::fromString(record.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs).isValid());
}

void tst_Scripting::pageRefusalEndsTheCommand_data()
{
    // The value is raw JSON, put into the script as it stands. That is why the texts bring their
    // own quotes: "\"veto\"" becomes {"value": "veto"}, while "7" becomes the number {"value": 7}.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("dialogs");

    // The alphabet has 26 characters, six more than the page accepts.
    QTest::newRow("refused on load: too long") << "\"abcdefghijklmnopqrstuvwxyz\""
                                               << "The value must be a text of at most 20 characters." << 1;
    QTest::newRow("refused on load: no text") << "7"
                                              << "The value must be a text of at most 20 characters." << 1;
    // This value is short enough to be loaded, so the refusal comes at the later step, when the
    // page is asked to apply it.
    QTest::newRow("refused on apply, with a reason") << "\"veto\""
                                                     << "The test setting refuses \"veto\"." << 1;
    // The page's question is answered No; the page sends nothing and says
    // nothing: the console still reports the refusal.
    QTest::newRow("question declined") << "\"ask\""
                                       << "the page sent no change" << 2;
}

void tst_Scripting::pageRefusalEndsTheCommand()
{
    QFETCH(QString, value);
    QFETCH(QString, reason);
    QFETCH(int, dialogs);

    const ConsoleRun refused
        = run({QStringLiteral("update"), settingPath, QStringLiteral("{\"properties\": {\"value\": %1}}").arg(value)});
    // A refusal by the page gives exit code 1 and still delivers JSON, unlike the mistakes in the
    // command line or script that errorsAndExitCodes_data() lists with exit code 2.
    QCOMPARE(refused.exitCode, 1);
    // The output must hold exactly the reason, for a script to read; standard error only has to
    // contain it among other text.
    QCOMPARE(refused.output.value(QStringLiteral("refused")).toString(), reason);
    QVERIFY2(refused.standardError.contains(reason), qPrintable(refused.standardError));
    // The read's warning about the empty setting, then the page's question.
    QCOMPARE(refused.output.value(QStringLiteral("dialogs")).toArray().size(), dialogs);
    // The refusal must come before any change is started, so there is no update task, no setting
    // file and no log record. A check of the file alone would miss a task that was started and
    // then failed.
    QVERIFY(!taskDescriptions(refused.output).contains(QStringLiteral("Update test setting")));
    QVERIFY(!QFile::exists(m_fixture.root() + QStringLiteral("/etc/tesk-test/setting")));
    QVERIFY(!QFile::exists(m_fixture.root() + QStringLiteral("/var/log/tesk/user-actions.log")));
}

void tst_Scripting::createRemoveCommit_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

// The runs build on one another: the first create writes the item that the second create collides
// with and that the remove takes away at the end. Their order cannot be changed without changing
// the expected values.
void tst_Scripting::createRemoveCommit()
{
    QFETCH(bool, paranoid);
    // Without the option this is an empty list, so adding it in front leaves the command as it is.
    const QStringList options = paranoid ? QStringList{QStringLiteral("--paranoid")} : QStringList();

    const ConsoleRun created
        = run(options + QStringList{QStringLiteral("create"), itemsPath, QStringLiteral("{\"name\": \"first\"}")});
    QVERIFY2(created.exitCode == 0, qPrintable(created.standardError));
    QCOMPARE(childTitles(created.output.value(QStringLiteral("node")).toObject()), QStringList{"first"});
    // Read on the way, and once more after the create when paranoid.
    QCOMPARE(taskDescriptions(created.output).count(QStringLiteral("Read test items")), paranoid ? 2 : 1);
    QCOMPARE(readTextFile(m_fixture.root() + QStringLiteral("/etc/tesk-test/items")), QStringLiteral("first\n"));

    const ConsoleRun again
        = run(options + QStringList{QStringLiteral("create"), itemsPath, QStringLiteral("{\"name\": \"first\"}")});
    // A duplicate name fails the command, yet the output still carries the list, and "first"
    // appears in it only once.
    QCOMPARE(again.exitCode, 1);
    QCOMPARE(childTitles(again.output.value(QStringLiteral("node")).toObject()), QStringList{"first"});

    const ConsoleRun committed = run(options + QStringList{QStringLiteral("commit"), itemsPath});
    QVERIFY2(committed.exitCode == 0, qPrintable(committed.standardError));
    QCOMPARE(readTextFile(m_fixture.root() + QStringLiteral("/etc/tesk-test/committed")), QStringLiteral("1\n"));

    // The item is addressed below its list by its own name, so the path ends in "TestItems/first".
    const ConsoleRun removed
        = run(options + QStringList{QStringLiteral("remove"), itemsPath + QStringLiteral("/first")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError));
    QCOMPARE(removed.output.value(QStringLiteral("removed")).toBool(), true);
    // The node delivered after a remove is the list that held the item, as the item itself is
    // gone.
    const QJsonObject list = removed.output.value(QStringLiteral("node")).toObject();
    QCOMPARE(list.value(QStringLiteral("name")).toString(), QStringLiteral("TestItems"));
    // "children" must be present although it is empty, which tells a list that was read and has no
    // items from one that was not read.
    QVERIFY(list.contains(QStringLiteral("children")));
    QVERIFY(childTitles(list).isEmpty());
    QCOMPARE(readTextFile(m_fixture.root() + QStringLiteral("/etc/tesk-test/items")), QString());
}

void tst_Scripting::errorsAndExitCodes_data()
{
    // Exit code 2 stands for a command that cannot be carried out as given, from a wrong option to
    // a node that offers no such operation. Exit code 1 is for a task that ran and failed. The
    // message is compared only for code 2, so the last row leaves it empty.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command \"frobnicate\"";
    QTest::newRow("too many arguments") << QStringList{"tree", "a", "b"} << 2 << "usage: tesk-console";
    QTest::newRow("missing argument") << QStringList{"update", settingPath} << 2 << "usage: tesk-console";
    QTest::newRow("unknown option") << QStringList{"--frob", "tree"} << 2 << "Unknown option";
    QTest::newRow("unknown top node") << QStringList{"tree", "Nowhere"} << 2 << "unknown path \"Nowhere\"";
    // The message names the segment that was not found and the path up to it, so a long path shows
    // where it went wrong.
    QTest::newRow("unknown node") << QStringList{"read", "LocalComputer/LocalUsers/zed"} << 2
                                  << "no node \"zed\" under \"LocalComputer/LocalUsers\"";
    QTest::newRow("invalid JSON") << QStringList{"update", settingPath, "{bad"} << 2 << "invalid JSON";
    // "[1]" is valid JSON and gets past the parser that stops "{bad" in the row above, so it needs
    // a message of its own.
    QTest::newRow("JSON not an object") << QStringList{"update", settingPath, "[1]"} << 2 << "must be an object";
    QTest::newRow("unknown data kind") << QStringList{"update", settingPath, "{\"kind\": \"NoSuchData\"}"} << 2
                                       << "unknown data kind \"NoSuchData\"";
    QTest::newRow("operation not offered") << QStringList{"remove", settingPath} << 2 << "does not offer remove";
    QTest::newRow("nothing to read") << QStringList{"read", "LocalComputer"} << 2 << "offers no reading";
    QTest::newRow("no page for new items")
        << QStringList{"create", "LocalComputer/LocalUsers", "{}"} << 2 << "has no page for new items";
    // A supplement node offers update but has no page to take the data.
    QTest::newRow("no page to edit in") << QStringList{"update", "LocalComputer/LocalUsers/alice/TestUser", "{}"} << 2
                                        << "\"LocalComputer/LocalUsers/alice/alice\" has no page to edit it in";
    // The script is well formed and the list offers create, so the empty name gets as far as the
    // plug-in's task and fails there.
    QTest::newRow("task failed") << QStringList{"create", itemsPath, "{\"name\": \"\"}"} << 1 << QString();
}

void tst_Scripting::errorsAndExitCodes()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The row is found by its name, so renaming it in the data function means renaming it here.
    // QSKIP leaves out only this row; the others run for any user.
    if (qstrcmp(QTest::currentDataTag(), "no page to edit in") == 0 && ::geteuid() != 0)
        QSKIP("only an administrator is offered the update");

    const ConsoleRun result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    if (exitCode == 2) {
        QVERIFY2(result.standardError.contains(message), qPrintable(result.standardError));
        // With exit code 2 nothing may appear on standard output, so a calling script never finds
        // half a result there.
        QVERIFY(result.standardOutput.isEmpty());
    } else {
        // A failed task does deliver JSON, and the reason is in the last task rather than in a
        // message on standard error.
        const QJsonArray tasks = result.output.value(QStringLiteral("tasks")).toArray();
        QCOMPARE(tasks.last().toObject().value(QStringLiteral("status")).toInt(), 1);
        QCOMPARE(tasks.last().toObject().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Internal error: undefined target"));
    }
    // No failed change leaves a record behind.
    QVERIFY(!QFile::exists(m_fixture.root() + QStringLiteral("/etc/tesk-test/setting")));
}

// A plug-in folder that does not exist ends the command with exit code 2. An empty folder, or one
// with a refused file, only brings a message on standard error, and the console goes on with its
// own nodes.
void tst_Scripting::pluginFolderProblems()
{
    const QString nowhere = m_fixture.filePath(QStringLiteral("nowhere"));
    const ConsoleRun missing = run({QStringLiteral("tree")}, nowhere);
    QCOMPARE(missing.exitCode, 2);
    QVERIFY2(missing.standardError.contains(QStringLiteral("The plug-in folder \"%1\" does not exist").arg(nowhere)),
             qPrintable(missing.standardError));

    const QString empty = m_fixture.filePath(QStringLiteral("empty"));
    // The folder must exist here, or the run would repeat the case above.
    QVERIFY(QDir().mkpath(empty));
    const ConsoleRun none = run({QStringLiteral("tree")}, empty);
    QCOMPARE(none.exitCode, 0);
    QVERIFY2(none.standardError.contains(QStringLiteral("No plug-in was loaded")), qPrintable(none.standardError));

    // A file that is no plug-in of this console is named with the reason,
    // not only in the "plugins" listing.
    const QString other = empty + QStringLiteral("/libother.so");
    // Copied only after the run on the empty folder, whose message depends on there being nothing
    // to load.
    QVERIFY(QFile::copy(QStringLiteral(TESK_WRONG_IID_PLUGIN), other));
    const ConsoleRun refused = run({QStringLiteral("tree"), QStringLiteral("LocalComputer")}, empty);
    QCOMPARE(refused.exitCode, 0);
    QVERIFY2(refused.standardError.contains(QStringLiteral("refused \"%1\": wrong interface id").arg(other)),
             qPrintable(refused.standardError));
    // This looks at the earlier run without any plug-in: the computer node belongs to the console
    // itself and must be there all the same.
    QCOMPARE(none.output.value(QStringLiteral("nodes"))
                 .toArray()
                 .first()
                 .toObject()
                 .value(QStringLiteral("name"))
                 .toString(),
             QStringLiteral("LocalComputer"));

    // A regular file makes a root path that exists but cannot serve as a folder, which is a
    // different case from a missing path.
    QVERIFY(
        QFile::copy(QStringLiteral(TESK_SAMPLE_ROOT "/etc/passwd"), m_fixture.filePath(QStringLiteral("root-file"))));
    const ConsoleRun badRoot
        = run({QStringLiteral("--root"), m_fixture.filePath(QStringLiteral("root-file")), QStringLiteral("tree")});
    QCOMPARE(badRoot.exitCode, 2);
    QVERIFY2(badRoot.standardError.contains(QStringLiteral("is not a folder")), qPrintable(badRoot.standardError));
}

void tst_Scripting::pluginsListing()
{
    QVERIFY(QFile::copy(QStringLiteral(TESK_WRONG_IID_PLUGIN),
                        m_fixture.pluginDirectory() + QStringLiteral("/libother.so")));
    // The two additional files are refused for different reasons: this one is no library at all,
    // while libother.so is a library with another interface id.
    QFile notes(m_fixture.pluginDirectory() + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    const ConsoleRun plugins = run({QStringLiteral("plugins")});
    QVERIFY2(plugins.exitCode == 0, qPrintable(plugins.standardError));
    const QJsonArray loaded = plugins.output.value(QStringLiteral("plugins")).toArray();
    // Three files lie in the folder by now, and only the one copied by init() may count as loaded.
    QCOMPARE(loaded.size(), 1);
    const QJsonObject plugin = loaded.first().toObject();
    QCOMPARE(plugin.value(QStringLiteral("name")).toString(), QStringLiteral("ConsoleTestPlugin"));
    QCOMPARE(plugin.value(QStringLiteral("description")).toString(), QStringLiteral("Test plug-in of the console"));
    const QJsonArray modules = plugin.value(QStringLiteral("modules")).toArray();
    QCOMPARE(modules.size(), 2);
    const QJsonObject supplement = modules.at(1).toObject();
    QCOMPARE(supplement.value(QStringLiteral("name")).toString(), QStringLiteral("TestUserModule"));
    QCOMPARE(supplement.value(QStringLiteral("parentModule")).toString(), QStringLiteral("LocalUserModule"));
    // The level goes with the place of the parent: modules under LocalUserModule have level 3 and
    // those under LocalComputerModule level 2, as the table in macPluginIsListed() also shows.
    QCOMPARE(supplement.value(QStringLiteral("level")).toInt(), 3);
    QCOMPARE(supplement.value(QStringLiteral("description")).toString(), QStringLiteral("Test node under every user"));

    // QMap keeps its keys sorted, so the comparison below does not depend on the order in which
    // the folder was searched. Only the file name is kept, as the folder is a temporary one.
    QMap<QString, QString> reasons;
    for (const QJsonValue &value : plugins.output.value(QStringLiteral("refused")).toArray()) {
        const QJsonObject refused = value.toObject();
        reasons.insert(QFileInfo(refused.value(QStringLiteral("file")).toString()).fileName(),
                       refused.value(QStringLiteral("reason")).toString());
    }
    // Comparing all keys also shows that the loaded plug-in is not listed as refused.
    QCOMPARE(reasons.keys(), (QStringList{"libother.so", "notes.txt"}));
    QVERIFY(reasons.value(QStringLiteral("libother.so")).startsWith(QStringLiteral("wrong interface id")));
    QCOMPARE(reasons.value(QStringLiteral("notes.txt")), QStringLiteral("not a library"));
}

void tst_Scripting::changesNeedAnAdministrator_data()
{
    QTest::addColumn<QString>("user");
    // QtTest requires the values of a row to have exactly the column's type, hence the "u" on the
    // ids below; a plain 1001 would be an int and stop the test.
    QTest::addColumn<uint>("uid");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    // bob is a member of orvel-admin in the sample system, carol is not.
    const QStringList update = {"update", settingPath, "{\"properties\": {\"value\": \"off\"}}"};
    QTest::newRow("member of orvel-admin: update") << "bob" << 1001u << update << 0;
    QTest::newRow("other user: update") << "carol" << 1002u << update << 3;
    QTest::newRow("other user: create") << "carol" << 1002u << QStringList{"create", itemsPath, "{\"name\": \"x\"}"}
                                        << 3;
    QTest::newRow("other user: remove an account")
        << "carol" << 1002u << QStringList{"remove", "LocalComputer/LocalUsers/dave"} << 3;
    // Reading stays open to everyone, so this row uses the same user as the refused ones and
    // expects 0.
    QTest::newRow("other user: read") << "carol" << 1002u << QStringList{"read", settingPath} << 0;
    // The element offers no update to carol; the plan must not take that
    // for a setting that takes none.
    for (const char *check : {"--check", ""}) {
        // "SETTINGS" marks the argument that the test function replaces with the path of a
        // document. The path cannot be given here, because the data function runs before init()
        // has set up the fixture for a row.
        QStringList apply{"apply", "SETTINGS"};
        if (*check)
            apply.append(QLatin1String(check));
        // Gives the rows "other user: apply --check" and "other user: apply"; the first %s adds
        // the space only when an option follows.
        QTest::addRow("other user: apply%s%s", *check ? " " : "", check) << "carol" << 1002u << apply << 3;
    }
}

void tst_Scripting::changesNeedAnAdministrator()
{
    QFETCH(QString, user);
    QFETCH(uint, uid);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);

    // Only root can switch to another user id and to the ids used in the rows.
    if (::geteuid() != 0)
        QSKIP("running as another user needs root");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("setpriv (util-linux) is missing");
    // The other user must reach the program, the plug-in and the root, and
    // may write to the root (the change and the log).
    for (const QString &path : {m_fixture.path(), m_fixture.pluginDirectory()})
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // The capital X gives the right to enter folders without making ordinary files executable.
    // Without it the other user could not reach the files below the root, and the command would
    // fail for the wrong reason.
    QCOMPARE(
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("a+rwX"), m_fixture.root()}),
        0);

    // An apply document that changes the setting.
    const int document = arguments.indexOf(QStringLiteral("SETTINGS"));
    if (document >= 0) {
        // QFETCH made a copy of the row's list, so the replacement does not reach the stored test
        // data.
        arguments[document] = m_fixture.filePath(QStringLiteral("settings.json"));
        QFile file(arguments.at(document));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The only marker is the key under "settings", so the document names the same setting that
        // the update rows change, with the same value "off".
        file.write(QStringLiteral(R"({"format": "tesk-console-settings", "version": 1, "path": "", "lists": [],
            "settings": {"%1": {"properties": {"value": "off"}}}})")
                       .arg(settingPath)
                       .toUtf8());
        file.close();
        // The file was written after the chmod above, so it needs its own permission for the other
        // user to read it.
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ReadOther));
    }
    // --clear-groups takes away the groups inherited from root. The process of the administrator
    // row therefore carries no additional group either, and its right to change must come from the
    // sample system's accounts.
    const QStringList asUser = {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(uid),
                                QStringLiteral("--regid=%1").arg(uid), QStringLiteral("--clear-groups")};
    const ConsoleRun result = run(arguments, QString(), asUser);
    // Asked only after an unexpected exit code: an unreachable build folder excuses a mismatch,
    // but a run that gave the expected code is still checked in full.
    if (result.exitCode != exitCode && result.buildUnreachable())
        QSKIP("the build folder cannot be read by another user");
    QVERIFY2(result.exitCode == exitCode,
             qPrintable(QStringLiteral("%1: exit %2: %3").arg(user).arg(result.exitCode).arg(result.standardError)));
    // Rows with exit code 0 need no further check here. For a refusal the message must say why,
    // and the setting file must not have appeared, with "apply" as well as with "update".
    if (exitCode == 3) {
        QVERIFY2(result.standardError.contains(QStringLiteral("cannot be changed by this user")),
                 qPrintable(result.standardError));
        QVERIFY(!QFile::exists(m_fixture.root() + QStringLiteral("/etc/tesk-test/setting")));
    }
}

void tst_Scripting::macPluginIsListed()
{
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-mac-plugin.so");
    // A missing build skips this test, while the memory plug-in's tests fail in the same
    // situation.
    if (!QFile::exists(plugin))
        QSKIP("the MAC plug-in is not built yet");
    // The test plug-in stays in the folder, so the listing has two plug-ins, and the loop below
    // picks this one by its name.
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-mac-plugin.so")));

    const ConsoleRun plugins = run({QStringLiteral("plugins")});
    QVERIFY2(plugins.exitCode == 0, qPrintable(plugins.standardError));
    QJsonObject mac;
    for (const QJsonValue &value : plugins.output.value(QStringLiteral("plugins")).toArray()) {
        if (value.toObject().value(QStringLiteral("name")).toString() == QLatin1String("LocalMACPlugin"))
            mac = value.toObject();
    }
    // On failure the whole listing is shown, which tells whether the plug-in was refused and for
    // what reason.
    QVERIFY2(!mac.isEmpty(), plugins.standardOutput.constData());
    QCOMPARE(mac.value(QStringLiteral("description")).toString(), QStringLiteral("Support MAC attributes"));
    const QJsonArray modules = mac.value(QStringLiteral("modules")).toArray();
    QCOMPARE(modules.size(), 3);
    // The modules are expected in this order, since the loop compares by index. An empty parent
    // goes with level 1, a module that hangs under no other.
    const struct
    {
        const char *name;
        const char *parent;
        int level;
    } expected[] = {{"LocalMacModule", "LocalComputerModule", 2},
                    {"LocalUserMacModule", "LocalUserModule", 3},
                    {"MacModule", "", 1}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject module = modules.at(i).toObject();
        QCOMPARE(module.value(QStringLiteral("name")).toString(), QLatin1String(expected[i].name));
        QCOMPARE(module.value(QStringLiteral("parentModule")).toString(), QLatin1String(expected[i].parent));
        QCOMPARE(module.value(QStringLiteral("level")).toInt(), expected[i].level);
        // The wording of the descriptions is left open; they only have to be there.
        QVERIFY(!module.value(QStringLiteral("description")).toString().isEmpty());
    }

    // The console hangs the MAC nodes and the user label nodes.
    const ConsoleRun tree = run({QStringLiteral("tree"), QStringLiteral("LocalComputer/LocalUsers/alice")});
    QVERIFY2(tree.exitCode == 0, qPrintable(tree.standardError));
    QVERIFY(childTitles(tree.output.value(QStringLiteral("node")).toObject()).count(QStringLiteral("alice")) >= 2);
}

QTEST_GUILESS_MAIN(tst_Scripting)
#include "tst_scripting.moc"
