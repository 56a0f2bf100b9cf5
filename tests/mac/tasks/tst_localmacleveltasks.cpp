/*
 * Tests reading, renaming, creating and removing sensitivity levels against a level file in a
 * temporary root. Each change is judged by the task's status and message and by the full content
 * of the file afterwards, so a refused change must leave every byte as it was. Creating and
 * removing also run a program that sets up file-system labels; a shell script takes its place and
 * logs its runs. That script has to be installed before the task runs, because a missing program
 * changes the status.
 */
#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmaclevelcreatetask.h"
#include "localmacleveldeletetask.h"
#include "localmaclevelelement.h"
#include "localmaclevelreadtask.h"
#include "localmaclevelsreadtask.h"
#include "localmaclevelupdatetask.h"

#include <QtTest>

namespace {

const QString levFile = QStringLiteral("/var/lib/velcor/lev");
const QString initProgram = QStringLiteral("/usr/sbin/qim-init-fs");
const QString initRuns = QStringLiteral("/var/lib/qim/runs");
// The level file as a fresh root holds it. Rows that expect a refusal compare with this text.
const QByteArray unchanged = "0:Unclassified\n1:Restricted\n2:Confidential\n3:Secret\n";

// A stand-in for the labels set-up program that counts its runs and ends
// as told.
QByteArray initScript(int exitCode, const QByteArray &standardError = QByteArray())
{
    // The shell expands TESK_SYSROOT when the script runs, so the log lands in the root of the
    // current test. The folder is made first because the append cannot create it.
    QByteArray script
        = "#!/bin/sh\nmkdir -p \"$TESK_SYSROOT/var/lib/qim\"\necho run >> \"$TESK_SYSROOT" + initRuns.toUtf8() + "\"\n";
    // The text becomes the format of a shell printf inside single quotes, so it may use \n but
    // must hold no single quote or percent sign.
    if (!standardError.isEmpty())
        script += "printf '" + standardError + "' >&2\n";
    return script + "exit " + QByteArray::number(exitCode) + "\n";
}

int initRunCount(const MacTaskRoot &root)
{
    // Every run appends one line "run", so the number of matches is the number of runs. A program
    // that never ran has left no log, and the tests expect 0 for that.
    return root.read(initRuns).count("run\n");
}

} // namespace

// The failed list reads and the after-runs are in tst_localmacfamilytasks,
// one table for the categories and the levels.
class tst_LocalMacLevelTasks : public QObject
{
    Q_OBJECT

private slots:
    void listHoldsLevelsWithTheirUsers();

    void readOne_data();
    void readOne();

    void update_data();
    void update();

    void create_data();
    void create();

    void remove_data();
    void remove();

    void initProgramOutcome_data();
    void initProgramOutcome();
};

// Users under the minimum and the maximum level of their label only, once
// each; a user without a label under level 0.
void tst_LocalMacLevelTasks::listHoldsLevelsWithTheirUsers()
{
    MacTaskRoot root;
    QVERIFY(root.isValid());
    MacTestTree tree(MacTestTree::AdministeredLists);
    LocalMacLevelsReadTask task(tree.levels(), nullptr);
    task.run();

    QCOMPARE(task.status(), TaskStatus::Done);
    QCOMPARE(task.description(), QStringLiteral("Read MAC levels"));
    // The index is the level. Alice appears under 0 and 3 but not under 1 and 2 between them,
    // carol once under 2, and dave, who has no label, under 0.
    const QList<QStringList> users{{"alice", "dave"}, {"bob"}, {"bob", "carol"}, {"alice"}};
    const QStringList names{"Unclassified", "Restricted", "Confidential", "Secret"};
    // The size is checked first so that the loop's at() calls stay in range.
    QCOMPARE(int(task.items().size()), 4);
    for (int i = 0; i < 4; ++i) {
        const MacElementData &item = *task.items().at(std::size_t(i));
        QCOMPARE(item.value(), i);
        QCOMPARE(item.name(), QString::number(i));
        QCOMPARE(item.synonym(), names.at(i));
        QCOMPARE(item.users(), users.at(i));
    }
}

void tst_LocalMacLevelTasks::readOne_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("known") << 2 << 2 << "Confidential";
    QTest::newRow("unknown") << 9 << 1 << "Level \"9\" not exists";
}

void tst_LocalMacLevelTasks::readOne()
{
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(QString, text);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *level = new LocalMacLevelElement(tree.module(), &Module::isAdministrator);
    // The synonym starts out empty, so the name checked below can only come from the level file.
    level->setElementData(MacTestTree::item(value, QString()).clone());
    tree.levels()->append(level);

    const TaskDescription result = MacTestTree::perform(new LocalMacLevelReadTask(level));
    QCOMPARE(result.status, status);
    if (status == 2)
        QCOMPARE(dynamic_cast<const MacElementData *>(level->elementData())->synonym(), text);
    else
        QCOMPARE(result.message, text);
}

// The message and the whole file are checked for every row. With "hasData" false the value and the
// synonym are not used.
void tst_LocalMacLevelTasks::update_data()
{
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("levels");
    QTest::newRow("rename") << true << 3 << "Top secret" << 2 << ""
                            << QByteArray("0:Unclassified\n1:Restricted\n2:Confidential\n3:Top secret\n");
    // The level's own name must not count as taken, or saving a level unchanged would fail.
    QTest::newRow("own name") << true << 3 << "Secret" << 2 << "" << unchanged;
    QTest::newRow("name of another") << true << 3 << "Restricted" << 1 << "Level name \"Restricted\" already exists"
                                     << unchanged;
    // The colon separates value and name in the file, so a name containing one is refused by the
    // library call, and its error text becomes the second line.
    QTest::newRow("refused name") << true << 3 << "a:b" << 1 << "Internal error: putlevent_r() != 0\nInvalid argument"
                                  << unchanged;
    QTest::newRow("no data") << false << 0 << "" << 1 << "Internal error: undefined target" << unchanged;
}

void tst_LocalMacLevelTasks::update()
{
    QFETCH(bool, hasData);
    QFETCH(int, value);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, levels);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    const MacElementData data = MacTestTree::item(value, synonym);
    // The list is passed where the after-run test passes an item. Only run is called here, and it
    // takes the level to change from the data.
    LocalMacLevelUpdateTask task(tree.levels(), hasData ? &data : nullptr);
    QCOMPARE(task.description(), QStringLiteral("Update MAC Level"));
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(root.read(levFile), levels);
}

void tst_LocalMacLevelTasks::create_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("levels");
    QTest::newRow("new") << 7 << "Top" << 2 << ""
                         << QByteArray("0:Unclassified\n1:Restricted\n2:Confidential\n3:Secret\n7:Top\n");
    // When both are taken the message speaks of the name, which fixes the order of the checks:
    // name before value.
    QTest::newRow("name and value taken")
        << 1 << "Restricted" << 1 << "Level name \"Restricted\" already exists" << unchanged;
    QTest::newRow("name taken") << 7 << "Secret" << 1 << "Level name \"Secret\" already exists" << unchanged;
    QTest::newRow("value taken") << 2 << "Top" << 1 << "Level value \"2\" already exists" << unchanged;
    // Stored in 8 bits, 258 would replace level 2.
    QTest::newRow("value wrapping onto a level")
        << 258 << "Top" << 1 << "Level value \"258\" already exists" << unchanged;
    // Value 7 is free and an empty name matches no level, so both checks pass and the refusal
    // comes from the library call.
    QTest::newRow("refused name") << 7 << "" << 1 << "Internal error: putlevent_r() != 0\nInvalid argument"
                                  << unchanged;
}

void tst_LocalMacLevelTasks::create()
{
    QFETCH(int, value);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, levels);
    MacTaskRoot root;
    // With exit code 0 the program has no influence on the status, so a refusal in these rows
    // stems from the level itself.
    QVERIFY(root.installProgram(initProgram, initScript(0)));
    MacTestTree tree(MacTestTree::AdministeredLists);
    const MacElementData data = MacTestTree::item(value, synonym);
    LocalMacLevelCreateTask task(tree.levels(), &data);
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(root.read(levFile), levels);
    // The labels are set up again only after a change.
    QCOMPARE(initRunCount(root), status == 2 ? 1 : 0);
}

void tst_LocalMacLevelTasks::remove_data()
{
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("levels");
    QTest::newRow("stored") << "Restricted" << 2 << "" << QByteArray("0:Unclassified\n2:Confidential\n3:Secret\n");
    // The item's value is 1, which does exist, but no level is called "Top". The failure shows
    // that removal goes by name and not by value.
    QTest::newRow("unknown") << "Top" << 1 << "Internal error: rmlevnam_r() != 0\nNo such file or directory"
                             << unchanged;
}

void tst_LocalMacLevelTasks::remove()
{
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, levels);
    MacTaskRoot root;
    QVERIFY(root.installProgram(initProgram, initScript(0)));
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *level = new LocalMacLevelElement(tree.module(), &Module::isAdministrator);
    level->setElementData(MacTestTree::item(1, synonym).clone());
    tree.levels()->append(level);

    LocalMacLevelDeleteTask task(level);
    QCOMPARE(task.description(), QStringLiteral("Remove MAC level"));
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(root.read(levFile), levels);
    // A refused removal must not start the program, just as with a refused create.
    QCOMPARE(initRunCount(root), status == 2 ? 1 : 0);
}

// The level change stays whatever the program does; only the status and the
// message tell.
void tst_LocalMacLevelTasks::initProgramOutcome_data()
{
    // True creates level 7, false removes level 3; the outcome of the program is handled alike for
    // both.
    QTest::addColumn<bool>("create");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("status");
    // %1 is the program's path; a message ending in "Error: " is followed
    // by QProcess's own error text, then the last line.
    QTest::addColumn<QString>("message");
    const QString program = QStringLiteral("Process: \"%1 \". ");
    QTest::newRow("create, exit 0") << true << initScript(0) << 2 << QString();
    // The doubled backslash leaves \n for the shell's printf to turn into a line break, which is
    // why the expected message has a real one before the closing quote. Status 3 marks a stored
    // change whose follow-up program failed.
    QTest::newRow("create, exit 3") << true << initScript(3, "labels not set up\\n") << 3
                                    << program + "Exit code: 3.\n\"labels not set up\n\"";
    // Nothing is written to standard error, so the quotes at the end of the message are empty.
    QTest::newRow("remove, exit 1 quietly") << false << initScript(1) << 3 << program + "Exit code: 1.\n\"\"";
    // An empty script means that nothing is installed, so the process cannot start and there is an
    // error text instead of an exit code.
    QTest::newRow("create, missing") << true << QByteArray() << 3 << program + "Error: ";
}

void tst_LocalMacLevelTasks::initProgramOutcome()
{
    QFETCH(bool, create);
    QFETCH(QByteArray, script);
    QFETCH(int, status);
    QFETCH(QString, message);
    MacTaskRoot root;
    if (!script.isEmpty())
        QVERIFY(root.installProgram(initProgram, script));
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *level = new LocalMacLevelElement(tree.module(), &Module::isAdministrator);
    // The data must match a stored level, because the remove rows delete it by this name. The
    // create rows do not touch it.
    level->setElementData(MacTestTree::item(3, QStringLiteral("Secret")).clone());
    tree.levels()->append(level);

    const MacElementData data = MacTestTree::item(7, QStringLiteral("Top"));
    std::unique_ptr<AbstractTask> task;
    if (create)
        task.reset(new LocalMacLevelCreateTask(tree.levels(), &data));
    else
        task.reset(new LocalMacLevelDeleteTask(level));
    task->run();

    QCOMPARE(task->status(), status);
    // The path depends on the temporary root, so it is filled in here and not in the table. An
    // empty message has no %1, and calling arg on it would only print a warning.
    const QString expected = message.isEmpty() ? message : message.arg(root.path(initProgram));
    // The wording of QProcess's error is not fixed here, so only the text before it and the last
    // line "Not finished" are compared.
    if (expected.endsWith(QLatin1String("Error: "))) {
        QVERIFY2(task->message().startsWith(expected), qPrintable(task->message()));
        QVERIFY2(task->message().endsWith(QLatin1String(".\n\"Not finished\"")), qPrintable(task->message()));
    } else {
        QCOMPARE(task->message(), expected);
    }
    // Both checks equal "create": after a create 7 is there and 3 is still there, after a removal
    // 3 is gone and 7 was never added. This holds for the failing programs too, so the change is
    // not rolled back.
    QCOMPARE(root.read(levFile).contains("7:Top"), create);
    QCOMPARE(root.read(levFile).contains("3:Secret"), create);
}

QTEST_MAIN(tst_LocalMacLevelTasks)
#include "tst_localmacleveltasks.moc"
