/*
 * Checks how UserListReader builds its list of people and their labels from /etc/passwd and the
 * label database of a temporary root. The sample files are used first, then accounts files written
 * line by line for the edge cases. A row's file must be in place before readUserList() is called,
 * as that call does the reading and tells by its result whether both sources could be used.
 */
#include "mactaskroot.h"

#include "userlistreader.h"

#include <QtTest>

class tst_UserListReader : public QObject
{
    Q_OBJECT

private slots:
    void listsPeopleInFileOrder();
    void cutsLinesAndIds_data();
    void cutsLinesAndIds();
    void failsWithoutItsSources_data();
    void failsWithoutItsSources();
};

// System accounts, nobody and damaged lines are left out; a user without a
// label entry reads as level 0 without categories.
void tst_UserListReader::listsPeopleInFileOrder()
{
    MacTaskRoot root;
    QVERIFY(root.isValid());

    UserListReader reader;
    QVERIFY(reader.readUserList());

    QStringList names;
    for (const UserLabelRecord &record : reader.userLabels)
        names.append(record.name);
    QCOMPARE(names, (QStringList{"alice", "bob", "carol", "dave"}));

    const UserLabelRecord &alice = reader.userLabels.at(0);
    QCOMPARE(int(alice.minLabel.level), 0);
    QCOMPARE(int(alice.maxLabel.level), 3);
    QCOMPARE(quint64(alice.maxLabel.categories), quint64(0x3));
    const UserLabelRecord &dave = reader.userLabels.at(3);
    QCOMPARE(int(dave.minLabel.level), 0);
    QCOMPARE(int(dave.maxLabel.level), 0);
    // The two masks are joined by OR, so one comparison with 0 proves both empty.
    QCOMPARE(quint64(dave.minLabel.categories | dave.maxLabel.categories), quint64(0));
}

// The lines and their ids are cut from the file's bytes: what a line holds
// after its line feed or its first NUL byte is not the line's, and an id is
// what QByteArray::toInt() makes of it (blanks around it and a sign pass,
// anything beyond int does not).
void tst_UserListReader::cutsLinesAndIds_data()
{
    QTest::addColumn<QByteArray>("passwd");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("no line feed at the end")
        << QByteArray("alice:x:1000:1000::/home/alice:/bin/sh\nbob:x:1001:1001::/home/bob:/bin/sh")
        << QStringList{"alice", "bob"};
    QTest::newRow("empty lines, carriage returns")
        << QByteArray("\n\nalice:x:1000:1000::/home/alice:/bin/sh\r\n\r\nbob:x:1001:1001::/:\n\n")
        << QStringList{"alice", "bob"};
    // The length is given because the constructor would otherwise stop at the first NUL. That byte
    // leaves alice's line with five fields, so she is dropped; bob's comes after his last field
    // and costs him nothing.
    QTest::newRow("NUL cuts the fields") << QByteArray(
        "alice:x:1000:1000:Al\0ice:/home/alice:/bin/sh\nbob:x:1001:1001::/home/bob:/bin/sh\0x\n", 82)
                                         << QStringList{"bob"};
    QTest::newRow("no name") << QByteArray(":x:1000:1000::/:\nbob:x:1001:1001::/:\n") << QStringList{"bob"};
    QTest::newRow("ids Qt accepts") << QByteArray(
        "a:x:+1000:0::/:\nb:x: 1001:0::/:\nc:x:1002 :0::/:\nd:x:0001003:0::/:\n"
        "e:x:1000000000:0::/:\nf:x:2147483647:0::/:\n")
                                    << QStringList{"a", "b", "c", "d", "e", "f"};
    // The ids of a, b, c, e and h do not convert: empty, one beyond int, a blank inside, a letter
    // behind, and a hexadecimal form in base 10. Those of d, f and g convert but belong to no
    // person.
    QTest::newRow("ids Qt refuses or no person")
        << QByteArray("a:x::0::/:\nb:x:2147483648:0::/:\nc:x:10 00:0::/:\nd:x:-1000:0::/:\n"
                      "e:x:1000x:0::/:\nf:x:999:0::/:\ng:x:65534:0::/:\nh:x:0x3e8:0::/:\n")
        << QStringList();
    // The expected name is decoded with the local 8-bit codec, so it follows the locale the test
    // runs in.
    QTest::newRow("names beyond ASCII") << QByteArray("j\xc3\xbcrgen:x:1000:1000::/:\n")
                                        << QStringList{QString::fromLocal8Bit("j\xc3\xbcrgen")};
}

void tst_UserListReader::cutsLinesAndIds()
{
    QFETCH(QByteArray, passwd);
    QFETCH(QStringList, names);
    MacTaskRoot root;
    QVERIFY(root.isValid());
    QVERIFY(root.write("/etc/passwd", passwd));

    UserListReader reader;
    QVERIFY(reader.readUserList());
    QStringList read;
    for (const UserLabelRecord &record : reader.userLabels)
        read.append(record.name);
    QCOMPARE(read, names);
}

void tst_UserListReader::failsWithoutItsSources_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("passwd") << "/etc/passwd";
    QTest::newRow("label database") << "/var/lib/velcor/mac";
}

void tst_UserListReader::failsWithoutItsSources()
{
    QFETCH(QString, broken);
    MacTaskRoot root;
    QVERIFY(root.makeUnreadable(broken));

    UserListReader reader;
    // Without this old record an empty list after the failure would prove nothing: the reader has
    // to clear what an earlier read left.
    reader.userLabels.append(UserLabelRecord{QStringLiteral("stale"), {}, {}});
    QVERIFY(!reader.readUserList());
    QVERIFY(reader.userLabels.isEmpty());
}

QTEST_GUILESS_MAIN(tst_UserListReader)
#include "tst_userlistreader.moc"
