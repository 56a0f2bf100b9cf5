/*
 * Checks how passwd and group text is read through parse, find, read, readOne and toElementData of
 * LocalAccountFile. The two parse tests are driven by tables: each row holds a text, the names
 * expected in file order and the number of lines to be skipped. The test of find has no expected
 * values of its own; it takes what parse returns as the truth and asks find for the same names.
 * The last test goes through a real file below a temporary system root, first while the file is
 * absent and then with it in place.
 */
#include "elementdata.h"
#include "localaccountfile.h"
#include "systemroot.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

// Qt Test runs a slot with the suffix _data first to fill a table, then the test of the same name
// once for each row.
class tst_LocalAccountFile : public QObject
{
    Q_OBJECT
private slots:
    void parseUsers_data();
    void parseUsers();
    void parseGroups_data();
    void parseGroups();
    void findAgreesWithParse_data();
    void findAgreesWithParse();
    void readFromRoot();
};

void tst_LocalAccountFile::parseUsers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("skipped");

    // The rows with a bad line for bob put this line after it, so they also show that parsing goes
    // on after a skipped line.
    const QByteArray good = "alice:x:1000:1000:Alice Archer,,,:/home/alice:/bin/bash\n";
    QTest::newRow("one account") << good << QStringList{"alice"} << 0;
    // trimmed() takes off just the final line break here: the last line counts even when the text
    // ends without one.
    QTest::newRow("no trailing line break") << good.trimmed() << QStringList{"alice"} << 0;
    // Lines that are empty or hold only spaces are not counted as skipped, and a line ending in
    // \r\n is still well-formed.
    QTest::newRow("blank lines and CRLF")
        << QByteArray("\n  \nalice:x:1000:1000::/home/alice:/bin/sh\r\n\n") << QStringList{"alice"} << 0;
    // Ids are not filtered by range: 0 and 65534 are listed like any other.
    QTest::newRow("system accounts are listed")
        << QByteArray("root:x:0:0:root:/root:/bin/bash\nnobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin\n")
        << QStringList{"root", "nobody"} << 0;
    QTest::newRow("six fields") << QByteArray("bob:x:1001:1001::/home/bob\n") + good << QStringList{"alice"} << 1;
    QTest::newRow("eight fields") << QByteArray("bob:x:1001:1001::/home/bob:/bin/sh:extra\n") + good
                                  << QStringList{"alice"} << 1;
    QTest::newRow("uid not a number") << QByteArray("bob:x:10a1:1001::/home/bob:/bin/sh\n") + good
                                      << QStringList{"alice"} << 1;
    QTest::newRow("negative uid") << QByteArray("bob:x:-1:1001::/home/bob:/bin/sh\n") + good << QStringList{"alice"}
                                  << 1;
    // An empty uid must not be read as 0, which would list bob with the id of root.
    QTest::newRow("empty uid") << QByteArray("bob:x::1001::/home/bob:/bin/sh\n") + good << QStringList{"alice"} << 1;
    // 4294967296 is 2^32, one above the largest unsigned 32-bit value. It fits the 64-bit id of
    // LocalAccount, so converting the number without a range check would accept it.
    QTest::newRow("uid beyond 32 bits") << QByteArray("bob:x:4294967296:1001::/home/bob:/bin/sh\n") + good
                                        << QStringList{"alice"} << 1;
    QTest::newRow("gid not a number") << QByteArray("bob:x:1001:staff::/home/bob:/bin/sh\n") + good
                                      << QStringList{"alice"} << 1;
    QTest::newRow("empty name") << QByteArray(":x:1001:1001::/home/bob:/bin/sh\n") + good << QStringList{"alice"} << 1;
    // Six colons make seven fields, so the field count alone does not reject this line; its uid
    // and gid are empty.
    QTest::newRow("compat line") << QByteArray("+::::::\n") + good << QStringList{"alice"} << 1;
    // The first line of a name wins and the later one counts as skipped. The id check in
    // parseUsers tells them apart: 1000 is expected, not 2000.
    QTest::newRow("second line of a name") << good + "alice:x:2000:2000::/tmp:/bin/sh\n" << QStringList{"alice"} << 1;
    // One field and four empty fields: neither line has seven, so the list stays empty and both
    // are counted.
    QTest::newRow("only garbage") << QByteArray("garbage\n:::\n") << QStringList{} << 2;

    // Short lines, more names than the file's size suggests: the names seen
    // are still known after the check has made room for more.
    QByteArray many;
    QStringList manyNames;
    for (int i = 0; i < 300; ++i) {
        many += QByteArray::number(i) + ":x:1:1:::\n";
        manyNames << QString::number(i);
    }
    // The same 300 names again with id 2: each of these lines is a duplicate, which gives the 300
    // skipped lines of the row.
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i) + ":x:2:2:::\n";
    QTest::newRow("many short lines, each name twice") << many << manyNames << 300;
}

void tst_LocalAccountFile::parseUsers()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(int, skipped);

    // Starts at -1 so that a parse that does not set the counter fails even in the rows that
    // expect 0.
    int bad = -1;
    const QVector<LocalAccount> accounts = LocalAccountFile::parse(LocalAccountFile::Users, text, &bad);
    QStringList parsed;
    for (const LocalAccount &account : accounts)
        parsed << account.name;
    QCOMPARE(parsed, names);
    QCOMPARE(bad, skipped);
    // A failed QCOMPARE above has already left the function, so the list is known to hold alice
    // here and first() is valid.
    if (names == QStringList{"alice"}) {
        QCOMPARE(accounts.first().id, qint64(1000));
        QCOMPARE(accounts.first().home, QStringLiteral("/home/alice"));
    }
}

void tst_LocalAccountFile::parseGroups_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("skipped");

    // The fourth field may be empty, as in "alice:x:1000:", but its colon must be there. Such a
    // group has no members, not one member with an empty name.
    QTest::newRow("groups with and without members")
        << QByteArray("orvel-admin:x:900:alice,bob\nalice:x:1000:\n") << QStringList{"orvel-admin", "alice"} << 0;
    QTest::newRow("three fields") << QByteArray("users:x:100\nalice:x:1000:\n") << QStringList{"alice"} << 1;
    QTest::newRow("five fields") << QByteArray("users:x:100:a:b\nalice:x:1000:\n") << QStringList{"alice"} << 1;
    QTest::newRow("gid not a number") << QByteArray("users:x:one:alice\nalice:x:1000:\n") << QStringList{"alice"} << 1;
    QTest::newRow("user line in the group file")
        << QByteArray("bob:x:1001:1001::/home/bob:/bin/sh\nalice:x:1000:\n") << QStringList{"alice"} << 1;
}

void tst_LocalAccountFile::parseGroups()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, names);
    QFETCH(int, skipped);

    int bad = -1;
    const QVector<LocalAccount> groups = LocalAccountFile::parse(LocalAccountFile::Groups, text, &bad);
    QStringList parsed;
    for (const LocalAccount &group : groups)
        parsed << group.name;
    QCOMPARE(parsed, names);
    QCOMPARE(bad, skipped);
    if (!groups.isEmpty() && groups.first().name == QLatin1String("orvel-admin")) {
        QCOMPARE(groups.first().id, qint64(900));
        // The parentheses keep the comma inside the braces from splitting the arguments of the
        // macro.
        QCOMPARE(groups.first().members, (QStringList{"alice", "bob"}));
        QVERIFY(groups.at(1).members.isEmpty());
    }
}

void tst_LocalAccountFile::findAgreesWithParse_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");

    const int users = LocalAccountFile::Users;
    const QByteArray alice = "alice:x:1000:1000:Alice Archer,,,:/home/alice:/bin/bash\n";
    QTest::newRow("accounts, blank lines, CRLF")
        << users << QByteArray("root:x:0:0:root:/root:/bin/sh\r\n\n  \n") + alice + "bob:x:1001:1001::/b:/bin/sh";
    // bob is well-formed only on his third line and carol on neither of hers, so find has to pass
    // over bad lines of the wanted name and must not report carol at all.
    QTest::newRow("malformed lines of every kind")
        << users
        << QByteArray("bob:x:1001:1001::/home/bob\nbob:x:10a1:1:::\n:x:1:1:::\n+::::::\nbob:x:1:1:::\n") + alice
               + "carol:x:4294967296:1:::\ncarol:x:1002:staff:::\n";
    // The first well-formed line of a name is the account, however many
    // lines of that name come before it malformed or after it.
    QTest::newRow("a name twice") << users
                                  << QByteArray("alice:x:1:bad:::\n") + alice + "alice:x:2000:2000::/tmp:/bin/sh\n";
    // Names are compared decoded: two byte sequences that are no UTF-8 read
    // as the same name, so the second line is a duplicate.
    QTest::newRow("names that are no UTF-8")
        << users << QByteArray("a\xff:x:1:1:::\na\xfe:x:2:2:::\ncaf\xc3\xa9:x:3:3:::\ncaf\xc3\xa9:x:4:4:::\n") + alice;
    // i % 200 gives the names 0 to 99 twice and 100 to 199 once: 200 accounts and 100 duplicates.
    QByteArray many;
    for (int i = 0; i < 300; ++i)
        many += QByteArray::number(i % 200) + ":x:1:1:::\n";
    QTest::newRow("many short lines, some names twice") << users << many;
    QTest::newRow("groups")
        << int(LocalAccountFile::Groups)
        << QByteArray("users:x:100:alice,bob\nusers:x:101:carol\nstaff:x:one:\nteam:x:1100:,alice,,bob,\nbroken\n");
}

void tst_LocalAccountFile::findAgreesWithParse()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    const auto accountKind = LocalAccountFile::Kind(kind);

    int skipped = -1;
    const QVector<LocalAccount> accounts = LocalAccountFile::parse(accountKind, text, &skipped);
    QStringList wanted{QStringLiteral("nosuch"), QStringLiteral("a\uFFFD"), QStringLiteral("LocalUser"),
                       QStringLiteral("staff"), QStringLiteral("carol")};
    for (const LocalAccount &account : accounts)
        wanted << account.name;
    for (const QString &name : qAsConst(wanted)) {
        const auto listed = std::find_if(accounts.cbegin(), accounts.cend(),
                                         [&name](const LocalAccount &account) { return account.name == name; });
        LocalAccount found;
        int bad = -1;
        int count = -1;
        const bool isThere = LocalAccountFile::find(accountKind, text, name, &found, &bad, &count);
        QCOMPARE(isThere, listed != accounts.cend());
        // Both counts cover the whole text, so find cannot stop at the line it was asked for, and
        // they must be right for a name that is absent too.
        QCOMPARE(bad, skipped);
        QCOMPARE(count, accounts.size());
        // Without a match, listed is the end iterator and must not be dereferenced below.
        if (!isThere)
            continue;
        QCOMPARE(found.name, listed->name);
        QCOMPARE(found.id, listed->id);
        QCOMPARE(found.groupId, listed->groupId);
        QCOMPARE(found.gecos, listed->gecos);
        QCOMPARE(found.home, listed->home);
        QCOMPARE(found.shell, listed->shell);
        QCOMPARE(found.members, listed->members);
    }
}

void tst_LocalAccountFile::readFromRoot()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    SystemRoot::setRoot(root.path());

    // There is no etc directory below the root yet: read and readOne must both fail, with the full
    // path in the message.
    QVector<LocalAccount> accounts;
    int skipped = 0;
    QString error;
    QVERIFY(!LocalAccountFile::read(LocalAccountFile::Users, &accounts, &skipped, &error));
    QVERIFY2(error.contains(root.path() + QStringLiteral("/etc/passwd")), qPrintable(error));
    LocalAccount one;
    bool found = true;
    // Cleared so that the message of read cannot satisfy the check made after readOne.
    error.clear();
    QVERIFY(!LocalAccountFile::readOne(LocalAccountFile::Users, QStringLiteral("carol"), &one, &found, &skipped,
                                       nullptr, &error));
    QVERIFY2(error.contains(root.path() + QStringLiteral("/etc/passwd")), qPrintable(error));

    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("etc")));
    QFile passwd(root.path() + QStringLiteral("/etc/passwd"));
    QVERIFY(passwd.open(QIODevice::WriteOnly));
    passwd.write("carol:x:1002:1002:Carol Cooper,,,:/home/carol:/bin/bash\nbroken\n");
    // Closing flushes the buffered bytes; the calls below open the file by its path and would
    // otherwise miss them.
    passwd.close();
    QVERIFY(LocalAccountFile::read(LocalAccountFile::Users, &accounts, &skipped, &error));
    QCOMPARE(accounts.size(), 1);
    QCOMPARE(skipped, 1);
    int listed = 0;
    // read has just left 1 here, the very value expected from readOne, so it is reset first.
    skipped = 0;
    QVERIFY(LocalAccountFile::readOne(LocalAccountFile::Users, QStringLiteral("carol"), &one, &found, &skipped, &listed,
                                      &error));
    QVERIFY(found);
    QCOMPARE(one.gecos, QStringLiteral("Carol Cooper,,,"));
    QCOMPARE(skipped, 1);
    QCOMPARE(listed, 1);

    // The test owns the returned object and deletes it through the unique_ptr.
    const std::unique_ptr<ElementData> data(LocalAccountFile::toElementData(LocalAccountFile::Users, accounts.first()));
    QCOMPARE(data->name(), QStringLiteral("carol"));
    QCOMPARE(data->property(QStringLiteral("uid")).toLongLong(), 1002);
    QCOMPARE(data->property(QStringLiteral("gecos")).toString(), QStringLiteral("Carol Cooper,,,"));
    SystemRoot::setRoot(QString());
}

QTEST_GUILESS_MAIN(tst_LocalAccountFile)
#include "tst_localaccountfile.moc"
