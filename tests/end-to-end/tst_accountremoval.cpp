// Removing local users and groups through tesk-console's scripting
// interface, with the MAC plug-in loaded, on a temporary copy of the sample
// system: the account files, the plug-in's entries and log records, the
// tree, and the refusals.

#include "consolerun.h"

#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QString users = QStringLiteral("LocalComputer/LocalUsers");
const QString groups = QStringLiteral("LocalComputer/LocalGroups");

// text without the lines in gone (each given whole, with its line break).
QByteArray without(QByteArray text, const QList<QByteArray> &gone)
{
    // Takes out the first occurrence of each line; a line that text does not hold changes nothing.
    for (const QByteArray &line : gone) {
        const int at = text.indexOf(line);
        if (at >= 0)
            text.remove(at, line.size());
    }
    return text;
}

// Returns the bytes undecoded, for exact comparisons before and after a run. A file that cannot be
// opened gives an empty array.
QByteArray readBytes(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &fileName, const QByteArray &bytes)
{
    // WriteOnly replaces the old content or creates the file, and a short write counts as failure.
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString lastMessage(const ConsoleRun &run)
{
    // The reason for a refusal is expected in the last task of the output. Without tasks the
    // message is empty, so it can be appended to a failure text at no risk of a missing entry.
    const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
    return tasks.isEmpty() ? QString() : tasks.last().toObject().value(QStringLiteral("message")).toString();
}

} // namespace

// QtTest calls init and cleanup around each test function and each of its data rows. The fixture
// is therefore built anew for every row, and no row sees the accounts another one removed.
class tst_AccountRemoval : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void userGoesWithItsSettings_data();
    void userGoesWithItsSettings();
    void groupGoes();
    void refusals_data();
    void refusals();

private:
    ConsoleFixture m_fixture;
};

void tst_AccountRemoval::init()
{
    const QString plugin = QStringLiteral(TESK_BUILT_PLUGIN_DIR "/libtesk-local-mac-plugin.so");
    // Checked first, so that a missing plug-in shows as a build problem and not as a missing task
    // later on. When a check in init fails, QtTest does not run the test function.
    QVERIFY2(QFile::exists(plugin), "the MAC plug-in is not built");
    QString error;
    QVERIFY2(m_fixture.setUp(&error), qPrintable(error));
    // The copy has to come after setUp, which makes the plug-in folder. That folder starts out
    // empty, so this is the one plug-in the console finds there.
    QVERIFY(QFile::copy(plugin, m_fixture.pluginDirectory() + QStringLiteral("/libtesk-local-mac-plugin.so")));
}

void tst_AccountRemoval::cleanup()
{
    // refusals() may set this variable in the test's own process, and run() passes the environment
    // on. Cleared here, it also goes after a check that left the test early; otherwise the id 1001
    // of one row would still hold in the next.
    qunsetenv("SUDO_UID");
}

void tst_AccountRemoval::userGoesWithItsSettings_data()
{
    // Both rows go through the same body, so the files must come out byte for byte the same with
    // and without --paranoid.
    QTest::addColumn<bool>("paranoid");
    QTest::newRow("patching") << false;
    QTest::newRow("paranoid") << true;
}

void tst_AccountRemoval::userGoesWithItsSettings()
{
    QFETCH(bool, paranoid);
    const QString passwdFile = m_fixture.rootFile(QStringLiteral("/etc/passwd"));
    const QString groupFile = m_fixture.rootFile(QStringLiteral("/etc/group"));
    const QString shadowFile = m_fixture.rootFile(QStringLiteral("/etc/shadow"));
    const QString gshadowFile = m_fixture.rootFile(QStringLiteral("/etc/gshadow"));
    // The sample system has no shadow files; these have a last line without
    // a line break, and a mode the rewrite must keep.
    QVERIFY(writeBytes(shadowFile, "root:*:19000:0:99999:7:::\nalice:$6$x$y:19000:0:99999:7:::\nbob:!:19000::::::"));
    // alice stands here in three roles: a member of adm, an administrator and member of users, and
    // a group of her own. The removal has to clear all three, while bob's last line keeps having
    // no line break.
    QVERIFY(writeBytes(gshadowFile, "adm:*::alice\nusers:*:alice:alice,bob,carol,dave\nalice:!::\nbob:!::"));
    QVERIFY(
        QFile::setPermissions(shadowFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // Read before the removal, because the expected contents below are made from these bytes.
    const QByteArray passwd = readBytes(passwdFile);
    const QByteArray group = readBytes(groupFile);

    QVERIFY(m_fixture.dropDeviceRecords());
    QStringList arguments{QStringLiteral("remove"), users + QStringLiteral("/alice")};
    // The option goes ahead of the command word; run() puts both after --root and --plugins.
    if (paranoid)
        arguments.prepend(QStringLiteral("--paranoid"));
    const ConsoleRun removed = m_fixture.run(arguments);
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    QVERIFY(removed.output.value(QStringLiteral("removed")).toBool());
    // The node in the output is the list the account was taken from, as it looks after the
    // removal.
    QVERIFY(!childTitles(removed.output.value(QStringLiteral("node")).toObject()).contains(QStringLiteral("alice")));
    // The first task is the console's own and the second the plug-in's, so both took part in the
    // one command.
    const QStringList tasks = taskDescriptions(removed.output);
    QVERIFY(tasks.contains(QStringLiteral("Remove local user alice")));
    QVERIFY(tasks.contains(QStringLiteral("Remove user MAC label")));

    // The account's lines are gone, every other line keeps its bytes.
    QCOMPARE(readBytes(passwdFile), without(passwd, {"alice:x:1000:1000:Alice Archer,,,:/home/alice:/bin/bash\n"}));
    // Her own group goes as a whole line, while the groups that list her lose just the name and
    // its comma: "alice,bob,carol,dave" becomes "bob,carol,dave". In adm she is the sole member,
    // so the line ends with its colon.
    QByteArray expectedGroup = without(group, {"alice:x:1000:\n"});
    expectedGroup.replace("adm:x:4:alice\n", "adm:x:4:\n");
    expectedGroup.replace("users:x:100:alice,bob,carol,dave\n", "users:x:100:bob,carol,dave\n");
    expectedGroup.replace("orvel-admin:x:900:alice,bob\n", "orvel-admin:x:900:bob\n");
    QCOMPARE(readBytes(groupFile), expectedGroup);
    // The line in the middle is gone and the end of the file still has no line break.
    QCOMPARE(readBytes(shadowFile), QByteArray("root:*:19000:0:99999:7:::\nbob:!:19000::::::"));
    QCOMPARE(readBytes(gshadowFile), QByteArray("adm:*::\nusers:*::bob,carol,dave\nbob:!::"));
    // The mode set above is 0640. Qt reports the owner's rights a second time as those of the
    // current user, who owns the file here, so the User flags appear although they were not set.
    QCOMPARE(QFile::permissions(shadowFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                 | QFileDevice::WriteUser | QFileDevice::ReadGroup);

    // The MAC plug-in dropped the label and the integrity level, with records.
    QVERIFY(
        !readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/velcor/mac"))).contains(QStringLiteral("alice:")));
    QVERIFY(
        !readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/velcor/mic"))).contains(QStringLiteral("alice:")));
    // bob's entry has to survive, which shows that the file was not simply emptied.
    QVERIFY(readTextFile(m_fixture.rootFile(QStringLiteral("/var/lib/velcor/mac"))).contains(QStringLiteral("bob:")));
    // A second console process reads the log, so the records must have been written to the copy by
    // the first one.
    const QJsonArray records = m_fixture.run({QStringLiteral("log")}).output.value(QStringLiteral("records")).toArray();
    QList<int> types;
    for (const QJsonValue &record : records) {
        QCOMPARE(record.toObject().value(QStringLiteral("object")).toString(), QStringLiteral("alice"));
        QVERIFY(record.toObject().value(QStringLiteral("success")).toBool());
        types.append(record.toObject().value(QStringLiteral("type")).toInt());
    }
    // The order counts as well: a missing, additional or swapped record fails the comparison.
    QCOMPARE(types, (QList<int>{0x13, 0x83, 0x93}));

    // A new console sees neither the user nor its own group; the groups
    // that listed it do not list it any more.
    const ConsoleRun groupList = m_fixture.run({QStringLiteral("tree"), groups});
    const QJsonObject groupNode = groupList.output.value(QStringLiteral("node")).toObject();
    QVERIFY(!childTitles(groupNode).contains(QStringLiteral("alice")));
    // The members come as a JSON array; going through QVariant turns it into a string list. The
    // group had alice and bob, so bob alone is left.
    QCOMPARE(childNode(groupNode, QStringLiteral("orvel-admin"))
                 .value(QStringLiteral("data"))
                 .toObject()
                 .value(QStringLiteral("properties"))
                 .toObject()
                 .value(QStringLiteral("members"))
                 .toVariant()
                 .toStringList(),
             QStringList{QStringLiteral("bob")});
}

// Removes a group that has members but is no user's primary group. Its members carol, dave and
// erin stay as users, so passwd must keep every byte, and the group file loses exactly one line.
void tst_AccountRemoval::groupGoes()
{
    const QString groupFile = m_fixture.rootFile(QStringLiteral("/etc/group"));
    const QByteArray group = readBytes(groupFile);
    const QByteArray passwd = readBytes(m_fixture.rootFile(QStringLiteral("/etc/passwd")));
    QVERIFY(m_fixture.dropDeviceRecords());
    const ConsoleRun removed = m_fixture.run({QStringLiteral("remove"), groups + QStringLiteral("/developers")});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.standardError + lastMessage(removed)));
    QVERIFY(
        !childTitles(removed.output.value(QStringLiteral("node")).toObject()).contains(QStringLiteral("developers")));
    QCOMPARE(readBytes(groupFile), without(group, {"developers:x:1100:carol,dave,erin\n"}));
    QCOMPARE(readBytes(m_fixture.rootFile(QStringLiteral("/etc/passwd"))), passwd);
}

void tst_AccountRemoval::refusals_data()
{
    // An empty sudoUid leaves SUDO_UID unset for that row. The message is compared whole, so a
    // change of wording in the console has to be made here too.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sudoUid");
    QTest::addColumn<QString>("message");

    QTest::newRow("user id 0") << users + QStringLiteral("/root") << QString()
                               << "The user \"root\" has the user id 0 and cannot be removed";
    // The console learns from SUDO_UID who started it: with 1001 it must find bob and refuse to
    // remove him.
    QTest::newRow("the account running the console") << users + QStringLiteral("/bob") << QStringLiteral("1001")
                                                     << "The user \"bob\" runs this console and cannot be removed";
    // alice's passwd line holds 1000 as her group id, and the group alice has the id 1000, so
    // removing the group would leave her without a primary group.
    QTest::newRow("a user's primary group")
        << groups + QStringLiteral("/alice") << QString()
        << "The group \"alice\" is the primary group of the user \"alice\" and cannot be removed";
    // The link is the group id in the passwd line of sync, so a check of the group's member list
    // alone would not find it.
    QTest::newRow("a primary group by id only")
        << groups + QStringLiteral("/nogroup") << QString()
        << "The group \"nogroup\" is the primary group of the user \"sync\" and cannot be removed";
}

void tst_AccountRemoval::refusals()
{
    QFETCH(QString, path);
    QFETCH(QString, sudoUid);
    QFETCH(QString, message);
    // Set in the test's own process, from where run() copies it into the console's environment.
    if (!sudoUid.isEmpty())
        qputenv("SUDO_UID", sudoUid.toLatin1());
    // The account files and both plug-in files are read before and after, so a refusal that comes
    // after a partial write is noticed.
    const QStringList files = {"/etc/passwd", "/etc/group", "/var/lib/velcor/mac", "/var/lib/velcor/mic"};
    QList<QByteArray> before;
    for (const QString &file : files)
        before.append(readBytes(m_fixture.rootFile(file)));

    const ConsoleRun refused = m_fixture.run({QStringLiteral("remove"), path});
    // A refusal ends with 1, which sets it apart from the -1 of a crash or a run that did not
    // finish.
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(lastMessage(refused), message);
    QVERIFY(!refused.output.value(QStringLiteral("removed")).toBool());
    // No plug-in was told: nothing of the account's settings went.
    QCOMPARE(taskDescriptions(refused.output).filter(QStringLiteral("MAC")), QStringList());
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(readBytes(m_fixture.rootFile(files.at(i))), before.at(i));
}

// The GUI-less main needs no display. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_AccountRemoval)
#include "tst_accountremoval.moc"
