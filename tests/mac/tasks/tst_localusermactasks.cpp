/*
 * Runs the tasks that read, store and remove one user's MAC label against a temporary system root,
 * and checks status, message, log records and the database files. A test sets up a MacTaskRoot,
 * breaks a file in it if the case needs a failure, then puts a user node into a MacTestTree and
 * runs the task on it. Status 2 means done, 1 failed, and 3 done but without its audit record. The
 * last three tests look at a further effect of the update task: the users lists of categories and
 * levels that are already loaded follow the new label.
 */
#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmaccategoryelement.h"
#include "localmaclevelelement.h"
#include "localusermacdeletetask.h"
#include "localusermacreadtask.h"
#include "localusermacupdatetask.h"

#include "mlog.h"
#include "ordinaryelement.h"

#include <QtTest>

namespace {

// The tests hand these paths to MacTaskRoot, to read a database or to put a folder in its place.
// With ".lock" added they name the file whose loss makes a removal fail while the database itself
// stays readable.
const QString macFile = QStringLiteral("/var/lib/velcor/mac");
const QString micFile = QStringLiteral("/var/lib/velcor/mic");

// Holds the four fields of a log record that the tests compare; describe() prints them in this
// order.
struct LogLine
{
    int type;
    bool success;
    QString object;
    QString text;
};

// Takes all records the shared MLog instance holds, in its order. The tests compare the whole
// list, so a record left over from an earlier row would make the next one fail.
QList<LogLine> logLines()
{
    QList<LogLine> lines;
    for (const MLog::Record &record : MLog::instance()->records())
        lines.append({record.type, record.success, record.object, record.text});
    return lines;
}

// Turns the records into one string, so that a test row can state the expected log as text. Type
// 0x83, success, "bob" and "0:3:0x0:0x5" become "0x83 1 bob 0:3:0x0:0x5"; records are joined by ";
// ", and no records give an empty string.
QString describe(const QList<LogLine> &lines)
{
    QStringList parts;
    // Object and text go into one arg() call, which fills both places in one pass: a percent sign
    // in the object cannot be taken for the place of the text.
    for (const LogLine &line : lines)
        parts.append(
            QStringLiteral("0x%1 %2 %3 %4").arg(line.type, 0, 16).arg(line.success).arg(line.object, line.text));
    return parts.join(QStringLiteral("; "));
}

// Builds the data an update task takes, under the same property names that read() checks. The
// categories are bit masks, so 0x5 means categories 0 and 2. The integrity level has a maximum
// only.
ElementData labelData(const QString &name, int minLevel, int maxLevel, quint64 minCategories, quint64 maxCategories,
                      int maxILevel)
{
    ElementData data;
    data.setProperty(QStringLiteral("name"), name);
    data.setProperty(QStringLiteral("minLevel"), minLevel);
    data.setProperty(QStringLiteral("maxLevel"), maxLevel);
    data.setProperty(QStringLiteral("minCategory"), qulonglong(minCategories));
    data.setProperty(QStringLiteral("maxCategory"), qulonglong(maxCategories));
    data.setProperty(QStringLiteral("maxILevel"), maxILevel);
    return data;
}

// The user's label node: an element titled with the user's name.
OrdinaryElement *userNode(Module *module, const QString &name)
{
    // The title is where the read and delete tasks get the user from. The node is not in the
    // module's tree yet: the caller appends it before running a task.
    auto *node = new OrdinaryElement(module, &Module::isAdministrator);
    node->setOperationType(QStringLiteral("LocalUserMac"));
    node->setTitle(name);
    return node;
}

// Gives each item a clone of the data, so that a task can change the users of one item without
// touching another. The title is the item's number.
void addItem(Element *list, Element *item, int value, const QStringList &users)
{
    item->setTitle(QString::number(value));
    item->setElementData(MacTestTree::item(value, QString(), users).clone());
    list->append(item);
}

// The index counts items, not category or level numbers. The item must exist and carry
// MacElementData, since neither cast is checked; an item without data has to be tested through
// elementData() instead.
QStringList usersOf(const Element *list, int index)
{
    const auto *item = qobject_cast<const Element *>(list->childNodes().at(index));
    return dynamic_cast<const MacElementData *>(item->elementData())->users();
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" adds, so every
// row starts with a fresh root and tree.
class tst_LocalUserMacTasks : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readFailures_data();
    void readFailures();

    void update_data();
    void update();
    void updateWithoutLog();

    void remove_data();
    void remove();

    void updatePatchesUsersLists();
    void updateLeavesUnreadListsAlone();
    void refusedLabelLeavesListsAlone();
};

// The expected values are the sample root's own entries: bob is stored with levels 1 to 2,
// categories up to 0x5 and integrity level 8. dave has no entry, which reads as zeros and is not a
// failure.
void tst_LocalUserMacTasks::read_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantList>("label"); // min/max level, min/max categories, integrity level
    QTest::newRow("with entries") << "bob" << QVariantList{1, 2, 0x0ULL, 0x5ULL, 8};
    QTest::newRow("without entries") << "dave" << QVariantList{0, 0, 0x0ULL, 0x0ULL, 0};
}

void tst_LocalUserMacTasks::read()
{
    QFETCH(QString, user);
    QFETCH(QVariantList, label);
    MacTaskRoot root;
    QVERIFY(root.isValid());
    MacTestTree tree(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(tree.module(), user);
    tree.module()->appendElement(node);

    LocalUserMacReadTask task(node);
    QCOMPARE(task.description(), QStringLiteral("Read user MAC label"));
    // Before run() the data holds the name alone, so the five values checked below come from the
    // run.
    QCOMPARE(task.data()->properties().keys(), QStringList{"name"});
    task.run();
    QCOMPARE(task.status(), 2);
    const ElementData *data = task.data();
    QCOMPARE(data->property("name").toString(), user);
    QCOMPARE(data->property("minLevel").toInt(), label.at(0).toInt());
    QCOMPARE(data->property("maxLevel").toInt(), label.at(1).toInt());
    QCOMPARE(data->property("minCategory").toULongLong(), label.at(2).toULongLong());
    QCOMPARE(data->property("maxCategory").toULongLong(), label.at(3).toULongLong());
    QCOMPARE(data->property("maxILevel").toInt(), label.at(4).toInt());
}

// Each row breaks one of the two databases. The first line of the message names the call that
// failed, the second is the system's error text for opening a folder as a file.
void tst_LocalUserMacTasks::readFailures_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("message");
    QTest::newRow("labels") << macFile << "Internal error: openmacdb_r() == NULL\nIs a directory";
    // The read task's call text is spelled with a leading "n".
    QTest::newRow("integrity levels") << micFile << "Internal error: nopenmicdb_r() == NULL\nIs a directory";
}

void tst_LocalUserMacTasks::readFailures()
{
    QFETCH(QString, broken);
    QFETCH(QString, message);
    MacTaskRoot root;
    // bob has entries in both databases, so the broken file is the one reason left for the task to
    // fail.
    QVERIFY(root.makeUnreadable(broken));
    MacTestTree tree(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(tree.module(), QStringLiteral("bob"));
    tree.module()->appendElement(node);
    LocalUserMacReadTask task(node);
    task.run();
    QCOMPARE(task.status(), 1);
    QCOMPARE(task.message(), message);
}

// The log and the file order the same label differently. {0, 3, 0x0, 0x5, 63} is logged as levels,
// then categories, "0:3:0x0:0x5", but stored as minimum, then maximum, "0:0x0:3:0x5". The
// integrity level is logged with its minimum, "0:63", and stored as 63 alone.
void tst_LocalUserMacTasks::update_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QVariantList>("label"); // min/max level, min/max categories, integrity level
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("log");
    // For the rows that fail, these two columns hold bob's entries as the sample root has them,
    // which shows that the files still have their old content.
    QTest::addColumn<QByteArray>("macLine");
    QTest::addColumn<QByteArray>("micLine");

    const QVariantList label{0, 3, 0x0ULL, 0x5ULL, 63};
    QTest::newRow("stored") << "bob" << label << 2 << ""
                            << "0x83 1 bob 0:3:0x0:0x5; 0x93 1 bob 0:63" << QByteArray("\nbob:0:0x0:3:0x5\n")
                            << QByteArray("\nbob:63\n");
    // dave starts without a line in either file, so the task has to add entries here, where the
    // row above replaces them.
    QTest::newRow("user without entries") << "dave" << label << 2 << ""
                                          << "0x83 1 dave 0:3:0x0:0x5; 0x93 1 dave 0:63"
                                          << QByteArray("\ndave:0:0x0:3:0x5\n") << QByteArray("\ndave:63\n");
    // The widest label the fields hold: nothing may be cut on the way.
    QTest::newRow("highest values") << "dave"
                                    << QVariantList{255, 255, 0xffffffffffffffffULL, 0xffffffffffffffffULL, 255} << 2
                                    << ""
                                    << "0x83 1 dave 255:255:0xffffffffffffffff:0xffffffffffffffff; 0x93 1 dave 0:255"
                                    << QByteArray("\ndave:255:0xffffffffffffffff:255:0xffffffffffffffff\n")
                                    << QByteArray("\ndave:255\n");
    // The account is gone (removed by another console meanwhile): no entry
    // may outlive it, nothing is stored or logged.
    QTest::newRow("user without an account") << "erin" << label << 1 << "The user \"erin\" does not exist"
                                             << "" << QByteArray("\nbob:1:0x0:2:0x5\n") << QByteArray("\nbob:8\n");
    // A refused label is logged as failed; the integrity level is not
    // touched then.
    QTest::newRow("refused name") << "er:in" << label << 1 << "Internal error: putmacent_r() == -1\nInvalid argument"
                                  << "0x83 0 er:in 0:3:0x0:0x5" << QByteArray("\nbob:1:0x0:2:0x5\n")
                                  << QByteArray("\nbob:8\n");
}

void tst_LocalUserMacTasks::update()
{
    QFETCH(QString, user);
    QFETCH(QVariantList, label);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, log);
    QFETCH(QByteArray, macLine);
    QFETCH(QByteArray, micLine);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(tree.module(), user);
    tree.module()->appendElement(node);
    // Taken before the task runs: after a failure the whole integrity file must equal it, which a
    // search for a single line could not prove.
    const QByteArray micBefore = root.read(micFile);

    const ElementData data = labelData(user, label.at(0).toInt(), label.at(1).toInt(), label.at(2).toULongLong(),
                                       label.at(3).toULongLong(), label.at(4).toInt());
    // The task gets the data by pointer, so the data is declared first and outlives it. The module
    // is the one whose lists the task brings up to date.
    LocalUserMacUpdateTask task(node, &data, tree.module());
    QCOMPARE(task.description(), QStringLiteral("Update user MAC label"));
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(describe(logLines()), log);
    // The expected line starts with a line feed so that it cannot match the tail of a longer name.
    // The line feed put before the file's text lets the first line match as well.
    QVERIFY2(('\n' + root.read(macFile)).contains(macLine), root.read(macFile).constData());
    QVERIFY2(('\n' + root.read(micFile)).contains(micLine), root.read(micFile).constData());
    if (status == 1)
        QCOMPARE(root.read(micFile), micBefore);
}

// The change stays when its records cannot be stored; the status tells.
void tst_LocalUserMacTasks::updateWithoutLog()
{
    MacTaskRoot root;
    // The log's folder is a file: no record can be stored.
    QVERIFY(root.write(QStringLiteral("/var/log/tesk"), "not a folder"));
    MacTestTree tree(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(tree.module(), QStringLiteral("bob"));
    tree.module()->appendElement(node);

    // The same unwritable log is met by a label that is stored and by one that is refused. The
    // first gives status 3 with the log's message alone; the second keeps status 1 and gets the
    // log's message as an added line.
    const ElementData stored = labelData(QStringLiteral("bob"), 0, 3, 0x0, 0x5, 63);
    LocalUserMacUpdateTask done(node, &stored, tree.module());
    done.run();
    QCOMPARE(done.status(), 3);
    QCOMPARE(done.message(), QStringLiteral("Failed to add audit record"));
    QVERIFY(root.read(macFile).contains("\nbob:0:0x0:3:0x5\n"));

    // The node is still titled "bob", yet the refusal is for "b:ob": the update task takes the
    // name to store from the data, not from the node.
    const ElementData refused = labelData(QStringLiteral("b:ob"), 0, 3, 0x0, 0x5, 63);
    LocalUserMacUpdateTask failed(node, &refused, tree.module());
    failed.run();
    QCOMPARE(failed.status(), 1);
    QCOMPARE(failed.message(),
             QStringLiteral("Internal error: putmacent_r() == -1\nInvalid argument\nFailed to add audit record"));
}

// The task removes the label and logs it, then removes the integrity level and logs that. The rows
// stop it at each of these steps; what was removed before the stop stays removed.
void tst_LocalUserMacTasks::remove_data()
{
    QTest::addColumn<QString>("user");
    // A file of the root replaced by a folder, so that the call on it fails.
    QTest::addColumn<QString>("broken");
    QTest::addColumn<bool>("logWritable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("log");
    // Whether the user's label and integrity level are still stored.
    QTest::addColumn<bool>("labelLeft");
    QTest::addColumn<bool>("integrityLeft");

    // Added to the message of a removal that failed when the record of that failure cannot be
    // stored either.
    const QString notStored = QStringLiteral("\nFailed to add audit record");
    QTest::newRow("label and integrity level") << "alice"
                                               << "" << true << 2 << ""
                                               << "0x83 1 alice -:-:-:-; 0x93 1 alice -:-" << false << false;
    // A record is written for an entry that was there. carol has no integrity level, so the 0x93
    // record is missing; dave below has neither entry and leaves the log empty.
    QTest::newRow("label only") << "carol"
                                << "" << true << 2 << ""
                                << "0x83 1 carol -:-:-:-" << false << false;
    QTest::newRow("no entries") << "dave"
                                << "" << true << 2 << ""
                                << "" << false << false;
    // A failed removal is logged as failed and stops before the integrity
    // level.
    QTest::newRow("label removal fails") << "alice" << macFile + ".lock" << true << 1
                                         << "Internal error: rmmacnam_r() != 0\nIs a directory"
                                         << "0x83 0 alice -:-:-:-" << true << true;
    // Nothing is left under this name because the files never held it, not because the task
    // removed it.
    QTest::newRow("refused name") << "al:ice"
                                  << "" << true << 1 << "Internal error: rmmacnam_r() != 0\nInvalid argument"
                                  << "0x83 0 al:ice -:-:-:-" << false << false;
    // The label is already gone when the integrity database fails to open, and it is not put back.
    // The last column is not compared in this row, because remove() skips a database that is a
    // folder.
    QTest::newRow("integrity levels unreadable")
        << "alice" << micFile << true << 1 << "Internal error: openmicdb_r() == NULL\nIs a directory"
        << "0x83 1 alice -:-:-:-" << false << true;
    // Here the lock is the folder, not the database. Opening therefore succeeds, the failure comes
    // one step later than in the row above, and the entry can still be looked up afterwards.
    QTest::newRow("integrity removal fails")
        << "alice" << micFile + ".lock" << true << 1 << "Internal error: rmmicnam_r() != 0\nIs a directory"
        << "0x83 1 alice -:-:-:-; 0x93 0 alice -:-" << false << true;
    // The removal stays when its records cannot be stored; the status tells.
    QTest::newRow("removed, log unwritable") << "alice"
                                             << "" << false << 3 << "Failed to add audit record"
                                             << "" << false << false;
    QTest::newRow("label removal fails, log unwritable")
        << "alice" << macFile + ".lock" << false << 1 << "Internal error: rmmacnam_r() != 0\nIs a directory" + notStored
        << "" << true << true;
    QTest::newRow("integrity removal fails, log unwritable")
        << "alice" << micFile + ".lock" << false << 1 << "Internal error: rmmicnam_r() != 0\nIs a directory" + notStored
        << "" << false << true;
}

void tst_LocalUserMacTasks::remove()
{
    QFETCH(QString, user);
    QFETCH(QString, broken);
    QFETCH(bool, logWritable);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, log);
    QFETCH(bool, labelLeft);
    QFETCH(bool, integrityLeft);
    MacTaskRoot root;
    // Both kinds of damage have to be in place before the task runs, as the task meets the files
    // in the order it works through them.
    if (!broken.isEmpty())
        QVERIFY(root.makeUnreadable(broken));
    // The log's folder is a file: no record can be stored.
    if (!logWritable)
        QVERIFY(root.write(QStringLiteral("/var/log/tesk"), "not a folder"));
    MacTestTree tree(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(tree.module(), user);
    // Replaces the type that userNode() sets: the delete task is run on a node of type
    // "LocalUser".
    node->setOperationType(QStringLiteral("LocalUser"));
    tree.module()->appendElement(node);
    // A QPointer becomes null when its object is deleted, so it can tell at the end whether the
    // node is still there without touching freed memory.
    QPointer<OrdinaryElement> guard(node);

    // The task itself is handed over to perform(); everything checked afterwards comes from the
    // returned description.
    const TaskDescription result = MacTestTree::perform(new LocalUserMacDeleteTask(node));
    QCOMPARE(result.description, QStringLiteral("Remove user MAC label"));
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, message);
    QCOMPARE(describe(logLines()), log);
    // The line feed in front and the colon behind make the search match the whole name: "\nalice:"
    // finds neither a longer name ending in alice nor one that begins with it.
    const QByteArray entry = '\n' + user.toUtf8() + ':';
    QCOMPARE(('\n' + root.read(macFile)).contains(entry), labelLeft);
    // A folder in place of the integrity levels holds nothing to compare.
    if (broken != micFile)
        QCOMPARE(('\n' + root.read(micFile)).contains(entry), integrityLeft);
    // A removal may take out the named user's line only, so bob's label must survive every row.
    QVERIFY(root.read(macFile).contains("\nbob:"));
    // The user node is the console's: the task leaves it in place, also when
    // the removal failed.
    QVERIFY(!guard.isNull());
}

// bob's label moves from categories 0 and 2, levels 1 and 2, to category 0
// only, levels 0 and 3.
void tst_LocalUserMacTasks::updatePatchesUsersLists()
{
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    // The task changes lists that count as read, so both are marked;
    // updateLeavesUnreadListsAlone() shows the other case.
    tree.categories()->setFetched(true);
    tree.levels()->setFetched(true);
    addItem(tree.categories(), new LocalMacCategoryElement(tree.module(), &Module::isAdministrator), 0, {"alice"});
    addItem(tree.categories(), new LocalMacCategoryElement(tree.module(), &Module::isAdministrator), 2,
            {"bob", "carol", "bob"});
    addItem(tree.categories(), new LocalMacCategoryElement(tree.module(), &Module::isAdministrator), 5, {"Bob"});
    // An item without element data stands among the others: the task has to pass over it and must
    // not give it data.
    auto *noData = new LocalMacCategoryElement(tree.module(), &Module::isAdministrator);
    tree.categories()->append(noData);
    for (int level = 0; level < 4; ++level)
        addItem(tree.levels(), new LocalMacLevelElement(tree.module(), &Module::isAdministrator), level,
                level == 1 || level == 2 ? QStringList{"bob"} : QStringList{});

    // The user node lives in a module of its own, so the task can reach the lists only through the
    // module it gets as its last argument.
    MacTestTree users(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(users.module(), QStringLiteral("bob"));
    users.module()->appendElement(node);
    const ElementData data = labelData(QStringLiteral("bob"), 0, 3, 0x0, 0x1, 8);
    QCOMPARE(MacTestTree::perform(new LocalUserMacUpdateTask(node, &data, tree.module())).status, 2);

    // Index 0 is category 0, index 1 is category 2 and index 2 is category 5. The mask 0x1 has bit
    // 0 set, so bob is added to the first, behind alice, and dropped from the second.
    QCOMPARE(usersOf(tree.categories(), 0), (QStringList{"alice", "bob"}));
    // Every occurrence goes; names are compared case-sensitively.
    QCOMPARE(usersOf(tree.categories(), 1), QStringList{"carol"});
    QCOMPARE(usersOf(tree.categories(), 2), QStringList{"Bob"});
    QVERIFY(!noData->elementData());
    // A user is listed at the two ends of the label, not at the levels between: with levels 0 to 3
    // bob appears in 0 and 3 but leaves 1 and 2.
    QCOMPARE(usersOf(tree.levels(), 0), QStringList{"bob"});
    QCOMPARE(usersOf(tree.levels(), 1), QStringList{});
    QCOMPARE(usersOf(tree.levels(), 2), QStringList{});
    QCOMPARE(usersOf(tree.levels(), 3), QStringList{"bob"});
}

void tst_LocalUserMacTasks::updateLeavesUnreadListsAlone()
{
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    // Items are there, but the list was never read.
    QVERIFY(tree.categories()->canFetchMore());
    addItem(tree.categories(), new LocalMacCategoryElement(tree.module(), &Module::isAdministrator), 2, {"bob"});
    // Only this list counts as read, so one run shows both behaviours side by side.
    tree.levels()->setFetched(true);
    addItem(tree.levels(), new LocalMacLevelElement(tree.module(), &Module::isAdministrator), 3, {});

    MacTestTree users(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(users.module(), QStringLiteral("bob"));
    users.module()->appendElement(node);
    const ElementData data = labelData(QStringLiteral("bob"), 0, 3, 0x0, 0x1, 8);
    QCOMPARE(MacTestTree::perform(new LocalUserMacUpdateTask(node, &data, tree.module())).status, 2);

    // The new label no longer has category 2, but the unread list keeps bob there. The levels list
    // gets him at level 3 in the same run.
    QCOMPARE(usersOf(tree.categories(), 0), QStringList{"bob"});
    QCOMPARE(usersOf(tree.levels(), 0), QStringList{"bob"});
}

// A label the database did not store must not show in the lists.
void tst_LocalUserMacTasks::refusedLabelLeavesListsAlone()
{
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    tree.categories()->setFetched(true);
    addItem(tree.categories(), new LocalMacCategoryElement(tree.module(), &Module::isAdministrator), 0, {});

    MacTestTree users(MacTestTree::AdministeredLists);
    OrdinaryElement *node = userNode(users.module(), QStringLiteral("b:ob"));
    users.module()->appendElement(node);
    // The mask 0x1 covers category 0, so a list changed in spite of the refusal would show "b:ob"
    // in the single item.
    const ElementData data = labelData(QStringLiteral("b:ob"), 0, 3, 0x0, 0x1, 8);
    QCOMPARE(MacTestTree::perform(new LocalUserMacUpdateTask(node, &data, tree.module())).status, 1);
    QCOMPARE(usersOf(tree.categories(), 0), QStringList{});
}

// The test class is declared in this source file, so moc's output for it has to be included below,
// after the class is known.
QTEST_MAIN(tst_LocalUserMacTasks)
#include "tst_localusermactasks.moc"
