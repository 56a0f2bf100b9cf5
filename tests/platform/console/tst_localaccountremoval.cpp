// The text edits of the account removal: whole fields only, every other
// byte kept.

#include "localaccountremoval.h"

#include <QtTest>

class tst_LocalAccountRemoval : public QObject
{
    Q_OBJECT
private slots:
    void withoutEntry_data();
    void withoutEntry();
    void withoutMember_data();
    void withoutMember();
};

void tst_LocalAccountRemoval::withoutEntry_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("removed");

    // Every row is run with the name "bob". The whole line goes together with its line break, and
    // the lines around it stay as they are.
    QTest::newRow("middle line") << QByteArray("a:1\nbob:2\nc:3\n") << QByteArray("a:1\nc:3\n") << 1;
    QTest::newRow("last line without a break") << QByteArray("a:1\nbob:2") << QByteArray("a:1\n") << 1;
    QTest::newRow("a longer name is another") << QByteArray("bobby:1\nbo:2\n") << QByteArray("bobby:1\nbo:2\n") << 0;
    QTest::newRow("the name in another field") << QByteArray("x:bob:3\n") << QByteArray("x:bob:3\n") << 0;
    // Both lines of bob go, so the count is 2, and the line between them keeps its CRLF.
    QTest::newRow("every line of the name") << QByteArray("bob:1\na:2\r\nbob:3\n") << QByteArray("a:2\r\n") << 2;
    // Without a colon there is no name field, so even a line that reads just "bob" is kept.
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

    // One comma goes with the name: "c,bob,d" becomes "c,d", and a lone "bob" leaves an empty
    // field after its colon.
    QTest::newRow("first, middle, last and only member")
        << QByteArray("a:x:1:bob,c\nb:x:2:c,bob,d\nc:x:3:c,bob\nd:x:4:bob\n")
        << QByteArray("a:x:1:c\nb:x:2:c,d\nc:x:3:c\nd:x:4:\n") << 4;
    QTest::newRow("longer names and the group's own name stay")
        << QByteArray("bob:x:1:bobby,abob\n") << QByteArray("bob:x:1:bobby,abob\n") << 0;
    // bob stands in two lists of one line, yet the count is 1: it counts changed lines, not
    // removed names.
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
    QCOMPARE(LocalAccountRemoval::withoutMember(text, "bob", {2, 3}, &count), expected);
    QCOMPARE(count, changed);
}

QTEST_GUILESS_MAIN(tst_LocalAccountRemoval)
#include "tst_localaccountremoval.moc"
