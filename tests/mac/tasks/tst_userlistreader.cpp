#include "mactaskroot.h"

#include "userlistreader.h"

#include <QtTest>

class tst_UserListReader : public QObject
{
    Q_OBJECT

private slots:
    void listsPeopleInFileOrder();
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
    QCOMPARE(quint64(dave.minLabel.categories | dave.maxLabel.categories), quint64(0));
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
    reader.userLabels.append(UserLabelRecord{QStringLiteral("stale"), {}, {}});
    QVERIFY(!reader.readUserList());
    QVERIFY(reader.userLabels.isEmpty());
}

QTEST_GUILESS_MAIN(tst_UserListReader)
#include "tst_userlistreader.moc"
