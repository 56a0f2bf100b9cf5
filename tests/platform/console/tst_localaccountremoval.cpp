// The text edits of the account removal: whole fields only, every other
// byte kept; and the removal refused while a device record names the
// account.

#include "localaccountremoval.h"

#include <QtTest>

namespace {

// Creates the directories above the file first, as QFile does not. Gives false if the file cannot
// be opened or takes fewer bytes than given; the QFile closes itself on return.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Gives empty bytes for a file that cannot be opened as well as for an empty one. The texts
// compared with it are not empty, so a missing file still fails the test.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The first two tests edit bytes in memory, with bob as the fixed name; the third runs a whole
// removal on files below a temporary root.
class tst_LocalAccountRemoval : public QObject
{
    Q_OBJECT
private slots:
    void withoutEntry_data();
    void withoutEntry();
    void withoutMember_data();
    void withoutMember();
    void refusedWhileARecordNamesIt_data();
    void refusedWhileARecordNamesIt();
};

void tst_LocalAccountRemoval::withoutEntry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("removed");

    QTest::newRow("middle line") << QByteArray("a:1\nbob:2\nc:3\n") << QByteArray("a:1\nc:3\n") << 1;
    // Only the line itself goes: the break that ends the line before it stays.
    QTest::newRow("last line without a break") << QByteArray("a:1\nbob:2") << QByteArray("a:1\n") << 1;
    // The name must equal the whole first field: "bobby" begins with bob and "bo" is the beginning
    // of bob, and both stay.
    QTest::newRow("a longer name is another") << QByteArray("bobby:1\nbo:2\n") << QByteArray("bobby:1\nbo:2\n") << 0;
    QTest::newRow("the name in another field") << QByteArray("x:bob:3\n") << QByteArray("x:bob:3\n") << 0;
    QTest::newRow("every line of the name") << QByteArray("bob:1\na:2\r\nbob:3\n") << QByteArray("a:2\r\n") << 2;
    // Without a colon there is no name field, so the line stays although its text equals the name.
    QTest::newRow("a line without fields") << QByteArray("bob\n") << QByteArray("bob\n") << 0;
}

void tst_LocalAccountRemoval::withoutEntry()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(int, removed);
    int count = -1;
    QCOMPARE(LocalAccountRemoval::withoutEntry(text, "bob", &count), expected);
    QCOMPARE(count, removed);
}

void tst_LocalAccountRemoval::withoutMember_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("changed");

    // One comma goes with the name, wherever it stands: "c,bob,d" becomes "c,d". An only member
    // leaves an empty field, "d:x:4:", so the line keeps its four fields.
    QTest::newRow("first, middle, last and only member")
        << QByteArray("a:x:1:bob,c\nb:x:2:c,bob,d\nc:x:3:c,bob\nd:x:4:bob\n")
        << QByteArray("a:x:1:c\nb:x:2:c,d\nc:x:3:c\nd:x:4:\n") << 4;
    QTest::newRow("longer names and the group's own name stay")
        << QByteArray("bob:x:1:bobby,abob\n") << QByteArray("bob:x:1:bobby,abob\n") << 0;
    // Two names go but the count is 1, because it counts changed lines, not removed names.
    QTest::newRow("both lists of a gshadow line, no final break")
        << QByteArray("g:!:bob,ann:bob") << QByteArray("g:!:ann:") << 1;
    QTest::newRow("short lines are left alone") << QByteArray("bob\ng:x\n") << QByteArray("bob\ng:x\n") << 0;
}

void tst_LocalAccountRemoval::withoutMember()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    QFETCH(int, changed);
    int count = -1;
    // The numbers are field indexes from zero: in "g:!:bob,ann:bob" they pick "bob,ann" and "bob".
    // The name in field 0 is thus not touched.
    QCOMPARE(LocalAccountRemoval::withoutMember(text, "bob", {2, 3}, &count), expected);
    QCOMPARE(count, changed);
}

// A record naming a removed account would make every later commit of the
// device rules fail: the removal is refused and no file changes.
void tst_LocalAccountRemoval::refusedWhileARecordNamesIt_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error"); // empty: removed
    QTest::newRow("user named") << true << "alice"
                                << "The user \"alice\" is named by the device access control records \"Printer\"; "
                                   "change or remove them first";
    // No record has user=carol; the removal is refused because of the group with her name and gid.
    // The message lists Disk before Scanner, although the file has them the other way round.
    QTest::newRow("its own group named") << true << "carol"
                                         << "The group \"carol\" is named by the device access control records "
                                            "\"Disk\", \"Scanner\"; change or remove them first";
    QTest::newRow("group named") << false << "carol"
                                 << "The group \"carol\" is named by the device access control records \"Disk\", "
                                    "\"Scanner\"; change or remove them first";
    QTest::newRow("user named by no record") << true << "bob"
                                             << "";
}

void tst_LocalAccountRemoval::refusedWhileARecordNamesIt()
{
    QFETCH(bool, user);
    QFETCH(QString, name);
    QFETCH(QString, error);
    QTemporaryDir root;
    qputenv("TESK_SYSROOT", QFile::encodeName(root.path()));
    const QByteArray passwd = "root:x:0:0::/root:/bin/sh\nalice:x:1000:1000::/:/bin/sh\n"
                              "bob:x:1001:1001::/:/bin/sh\ncarol:x:1002:1002::/:/bin/sh\n";
    // For the group rows carol's gid is 1500, which no passwd line uses, so the group is nobody's
    // primary group and only the device records stand against its removal.
    const QByteArray group
        = "root:x:0:\nalice:x:1000:\nbob:x:1001:\n" + QByteArray(user ? "carol:x:1002:\n" : "carol:x:1500:\n");
    QVERIFY(writeFile(root.filePath(QStringLiteral("etc/passwd")), passwd));
    QVERIFY(writeFile(root.filePath(QStringLiteral("etc/group")), group));
    QVERIFY(writeFile(root.filePath(QStringLiteral("var/lib/klov/devices")),
                      "[device]\nname=Printer\nuser=alice\n\n[device]\nname=Scanner\ngroup=carol\n\n"
                      "[device]\nname=Disk\nenabled=yes\ngroup=carol\n"));
    const LocalAccountRemoval::Outcome outcome
        = user ? LocalAccountRemoval::removeUser(name, {}) : LocalAccountRemoval::removeGroup(name);
    // Unset before the checks: a failed QCOMPARE returns at once and would leave the variable set
    // for the next row.
    qunsetenv("TESK_SYSROOT");
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.removed, error.isEmpty());
    // A removal that went through is meant to change the files, so only the refused rows compare
    // them byte for byte.
    if (error.isEmpty())
        return;
    QCOMPARE(readFile(root.filePath(QStringLiteral("etc/passwd"))), passwd);
    QCOMPARE(readFile(root.filePath(QStringLiteral("etc/group"))), group);
}

QTEST_GUILESS_MAIN(tst_LocalAccountRemoval)
#include "tst_localaccountremoval.moc"
