/*
 * Checks how integrity levels are read and which text they are shown with. The text mapping is
 * tested alone first, then the list read against different level tables in a temporary root, then
 * the read of a single level through its after-run. Each test builds its root before the tree and
 * the tasks, and the table file, where there is one, is written before the read.
 */
#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmacilevelelement.h"
#include "localmacilevelreadtask.h"
#include "localmacilevelsreadtask.h"
#include "macileveltext.h"

#include <QtTest>

namespace {
const QString ilevFile = QStringLiteral("/var/lib/velcor/ilev");
}

class tst_LocalMacILevelTasks : public QObject
{
    Q_OBJECT

private slots:
    void textTable_data();
    void textTable();
    void list_data();
    void list();
    void readOne_data();
    void readOne();
};

void tst_LocalMacILevelTasks::textTable_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lowest") << "0"
                            << "Low";
    QTest::newRow("highest") << "63"
                             << "High";
    // Only "0" and "63" are turned into words; other text, including names and the empty string,
    // passes through unchanged.
    QTest::newRow("other") << "7"
                           << "7";
    QTest::newRow("named") << "High"
                           << "High";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_LocalMacILevelTasks::textTable()
{
    QFETCH(QString, library);
    QFETCH(QString, shown);
    QCOMPARE(MacILevelText::shown(library), shown);
}

void tst_LocalMacILevelTasks::list_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("levels"); // value=text
    // An empty array means that no file is written, so the read has to work without one and falls
    // back to the levels 0 and 63.
    QTest::newRow("no table") << QByteArray() << QStringList{"0=Low", "63=High"};
    // 0 means the library sets no highest level of its own.
    QTest::newRow("max 0") << QByteArray("max:0\n") << QStringList{"0=Low", "63="};
    // The list holds just the lowest and the highest level, so 1 and 2 are absent. Level 3 has no
    // name in the table and shows its number.
    QTest::newRow("max 3") << QByteArray("max:3\n") << QStringList{"0=Low", "3=3"};
    QTest::newRow("named") << QByteArray("max:5\n5:Top\n") << QStringList{"0=Low", "5=Top"};
}

void tst_LocalMacILevelTasks::list()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, levels);
    MacTaskRoot root;
    // The file is left out altogether for an empty table, since an empty file would be a different
    // case.
    if (!table.isEmpty())
        QVERIFY(root.write(ilevFile, table));
    MacTestTree tree(MacTestTree::AdministeredLists);
    LocalMacILevelsReadTask task(tree.iLevels(), nullptr);
    QCOMPARE(task.description(), QStringLiteral("Read MIC levels"));
    task.run();
    QCOMPARE(task.status(), TaskStatus::Done);
    QStringList read;
    for (const auto &item : task.items()) {
        // The name is the plain number even where the synonym is a word, as for 0 and "Low".
        QCOMPARE(item->name(), QString::number(item->value()));
        read.append(QStringLiteral("%1=%2").arg(item->value()).arg(item->synonym()));
    }
    QCOMPARE(read, levels);
}

void tst_LocalMacILevelTasks::readOne_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("highest") << 63 << 2 << "High";
    QTest::newRow("between") << 8 << 2 << "8";
    // 63 is the highest level when there is no table, so 64 is the first value to be refused.
    QTest::newRow("beyond the highest") << 64 << 1 << "Integrity level \"64\" not exists";
}

void tst_LocalMacILevelTasks::readOne()
{
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(QString, text);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *level = new LocalMacILevelElement(tree.module(), &Module::isAdministrator);
    // The placeholder text shows whether the after-run replaced the data: it must vanish on
    // success and survive a failure.
    level->setElementData(MacTestTree::item(value, QStringLiteral("stale")).clone());
    tree.iLevels()->append(level);

    const TaskDescription result = MacTestTree::perform(new LocalMacILevelReadTask(level));
    QCOMPARE(result.status, status);
    const auto *data = dynamic_cast<const MacElementData *>(level->elementData());
    if (status == 2) {
        QCOMPARE(data->synonym(), text);
    } else {
        QCOMPARE(result.message, text);
        QCOMPARE(data->synonym(), QStringLiteral("stale"));
    }
}

QTEST_MAIN(tst_LocalMacILevelTasks)
#include "tst_localmacileveltasks.moc"
