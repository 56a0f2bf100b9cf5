/*
 * Runs the tasks that list, read, create, update and delete device access control records against
 * a storage file under a DeviceTestRoot, then checks status, message, stored names, log records,
 * tree nodes and commit requests. A test needs its root before it touches the storage, which it
 * fills through the library or with raw text. A task on the stack is driven by run() alone and
 * asked for its results; one made with new goes to DeviceTestTree::perform(), which also brings in
 * the after-run that changes the tree and requests commits. The storage is one shared DevicesFile
 * instance, so its table is emptied after use.
 */
#include "devicetestsupport.h"

#include "localdevicedevicecreatetask.h"
#include "localdevicedevicedeletetask.h"
#include "localdevicedevicesreadtask.h"
#include "localdevicedeviceupdatetask.h"
#include "localdevicereadtask.h"

#include "element.h"
#include "expressionrecord.h"

#include <klov/devicesfile.h>

#include <QtTest>

namespace {

// The names in the storage, through the library.
QStringList storedNames()
{
    // The same instance serves store(), the tasks and this helper, so whatever is left in its
    // table is seen by the next user.
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    // The file object is its own lock; it stays held through load, loop and clear, until the
    // function returns.
    std::lock_guard<KLOV::DevicesFile> hold(file);
    file.load();
    QStringList names;
    // Names come in the table's own order and are not sorted here, so callers that compare whole
    // lists also check that order.
    for (const auto &entry : file.table())
        names.append(QString::fromStdString(entry.first));
    // The names are copied out by now. Emptying the table puts the shared instance back into the
    // state the tests demand after a task.
    file.clearTable();
    return names;
}

// Writes a record past the tasks, so it leaves no entry in the log: a test may store records first
// and still expect exactly one log record from the task it runs. Only name, enabled state and
// group are carried over; a mode, user or expression set in the data is not stored.
void store(const DeviceHeavyElementData &data)
{
    KLOV::Dev record;
    record.setName(data.name().toStdString());
    record.setEnabled(data.isEnabled());
    record.setGroup(data.group().toStdString());
    KLOV::DevicesFile::instance().add(record);
}

// Turns the expressions back into text, in list order, so that a test can compare them with the
// lines of the storage file. Record data is accepted as well as rule data. The cast below is
// unchecked, so the list must hold nothing but ExpressionRecord objects.
QStringList expressionTexts(const RuleHeavyElementData &data)
{
    QStringList texts;
    for (const Record *record : data.expressions())
        texts.append(static_cast<const ExpressionRecord *>(record)->toString());
    return texts;
}

// One block with a value for each field that readOne() compares. A repeated key, as with
// expression and rule, adds to a list in file order. The failure mask has all of its 32 bits set,
// so a read that went through a signed 32-bit number would show up as a wrong 64-bit value.
const QByteArray fullRecord = "[device]\nname=Disk\nenabled=yes\ndescription=Team disk\nuser=alice\ngroup=lp\n"
                              "mode=0640\nlevel=3\ncategories=0x24\nsuccess=0x1\nfailure=0xffffffff\n"
                              "expression=SUBSYSTEM==\"block\"\nexpression=ENV{ID_SERIAL}!=\"x*\"\n"
                              "rule=R1\nrule=R2\n";

} // namespace

// QtTest runs the private slots as tests in the order of their declaration. A slot whose name ends
// in _data is no test: it runs before its namesake and fills the rows, and the namesake then runs
// once for each row. Every test makes a root of its own, so none depends on what an earlier one
// stored.
class tst_LocalDeviceRecordTasks : public QObject
{
    Q_OBJECT

private slots:
    void listRead();
    void listReadFailure();
    void listReadTellsDamagedBlocks();
    void readOne();
    void readOneWithUnparsableExpressions();
    void readOneFailures();
    void logText_data();
    void logText();
    void outcome_data();
    void outcome();
    void createAfterRun_data();
    void createAfterRun();
    void renameWritesTwoRecords();
    void updateAfterRun();
    void updateKeepsUnparsableExpressions();
    void unreachableNamesRefused_data();
    void unreachableNamesRefused();
    void byteOrderMarkStoredByHand();
    void remove_data();
    void remove();
};

// Checks that the list read replaces the children of the node, sorts them and gives them light
// data only.
void tst_LocalDeviceRecordTasks::listRead()
{
    DeviceTestRoot root;
    QVERIFY(root.isValid());
    // Chosen for the order: "Z" is byte 0x5A, "a" is 0x61 and "Ä" begins with 0xC3, so Zeta comes
    // first although alpha was stored first. The quotes show that such characters survive the way
    // into the file and back.
    for (const char *name : {"alpha", "Zeta", "Äpfel \"grün\""})
        store(recordData(QString::fromUtf8(name)));
    DeviceTestTree tree;
    // This node has no record in the storage. It is missing from the titles expected below, so the
    // read must drop the old children and not just append.
    tree.addRecordNode(recordData(QStringLiteral("old node")));

    auto *task = new LocalDeviceDevicesReadTask(tree.devices, nullptr);
    const TaskDescription result = DeviceTestTree::perform(task);
    QCOMPARE(result.status, TaskStatus::Done);
    // Byte order of the UTF-8 names.
    QCOMPARE(DeviceTestTree::titles(tree.devices),
             (QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha"), QString::fromUtf8("Äpfel \"grün\"")}));
    // The first child is Zeta. The dynamic_cast also proves the type of its data, since a node
    // with other data would give null.
    const auto *first = dynamic_cast<DeviceLightElementData *>(
        static_cast<Element *>(tree.devices->childNodes().first())->elementData());
    QVERIFY(first);
    // store() copied this group from recordData(), so the value has been through the file.
    QCOMPARE(first->group(), QStringLiteral("plugdev"));
    QVERIFY(first->isEnabled());
    // The read emptied the table.
    QVERIFY(KLOV::DevicesFile::instance().table().empty());
}

// A list read that fails must not clear the list: the node from before the read has to be there
// afterwards.
void tst_LocalDeviceRecordTasks::listReadFailure()
{
    DeviceTestRoot root;
    // Puts a directory where the file should be, as the system's message expected below shows, so
    // opening or reading it fails.
    QVERIFY(root.breakFile(DeviceTestRoot::devicesFile));
    DeviceTestTree tree;
    tree.addRecordNode(recordData(QStringLiteral("kept")));
    const TaskDescription result = DeviceTestTree::perform(new LocalDeviceDevicesReadTask(tree.devices, nullptr));
    QCOMPARE(result.status, TaskStatus::Failed);
    QCOMPARE(result.message, root.path(DeviceTestRoot::devicesFile) + QStringLiteral(": Is a directory"));
    QCOMPARE(DeviceTestTree::titles(tree.devices), QStringList{QStringLiteral("kept")});
}

// A block the storage cannot take is named with its line, never dropped
// in silence; the list shows the rest.
void tst_LocalDeviceRecordTasks::listReadTellsDamagedBlocks()
{
    DeviceTestRoot root;
    QVERIFY(root.setContent(DeviceTestRoot::devicesFile, "# records\n[device]\nname=Good\nmode=0660\n\n"
                                                         "[device]\nname=Broken\nmode=660x\n\n"
                                                         "[device]\nmode=0600\n"
                                                         "[device]\nname=Good\nmode=0600\n"));
    DeviceTestTree tree;
    const TaskDescription result = DeviceTestTree::perform(new LocalDeviceDevicesReadTask(tree.devices, nullptr));
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    const QString file = root.path(DeviceTestRoot::devicesFile);
    // One message line for each damaged block, in file order, and the note on commits once at the
    // end.
    QCOMPARE(result.message, QStringLiteral("Line 6 of %1: the block \"Broken\" is damaged; it is not shown.\n"
                                            "Line 10 of %1: a block without a name is damaged; it is not shown.\n"
                                            "Line 12 of %1: the block \"Good\" is damaged; it is not shown.\n"
                                            "No commit is made until the damaged blocks are mended or removed.")
                                 .arg(file));
    QCOMPARE(DeviceTestTree::titles(tree.devices), QStringList{QStringLiteral("Good")});
}

// Reads one record twice: first with run() to look at the task's data, then through perform() to
// look at the node.
void tst_LocalDeviceRecordTasks::readOne()
{
    DeviceTestRoot root;
    QVERIFY(root.setContent(DeviceTestRoot::devicesFile, fullRecord));
    DeviceTestTree tree;
    // Only the name is set, as the task finds the record by it. Every other value compared below
    // must therefore come from the file.
    DeviceLightElementData light;
    light.setName(QStringLiteral("Disk"));
    Element *node = tree.addRecordNode(light);

    LocalDeviceReadTask task(node);
    task.run();
    QCOMPARE(task.status(), TaskStatus::Done);
    QVERIFY(task.message().isEmpty());
    const auto *data = dynamic_cast<const DeviceHeavyElementData *>(task.data());
    QVERIFY(data);
    QCOMPARE(data->name(), QStringLiteral("Disk"));
    QVERIFY(data->isEnabled());
    QCOMPARE(data->description(), QStringLiteral("Team disk"));
    QCOMPARE(data->user(), QStringLiteral("alice"));
    QCOMPARE(data->group(), QStringLiteral("lp"));
    // The literal is octal, as is the text in the file; read as decimal, 0640 would give 640
    // instead of 416.
    QCOMPARE(data->mode(), 0640);
    QCOMPARE(data->level(), 3);
    QCOMPARE(data->categories(), quint64(0x24));
    QCOMPARE(data->successAudit(), quint64(0x1));
    QCOMPARE(data->failAudit(), quint64(0xffffffff));
    QCOMPARE(expressionTexts(*data),
             (QStringList{QStringLiteral("SUBSYSTEM==\"block\""), QStringLiteral("ENV{ID_SERIAL}!=\"x*\"")}));
    QCOMPARE(data->rules(), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    QVERIFY(KLOV::DevicesFile::instance().table().empty());

    // The after-run shows the stored light part in the node.
    auto *again = new LocalDeviceReadTask(node);
    QCOMPARE(DeviceTestTree::perform(again).status, TaskStatus::Done);
    // The node was added with nothing but a name, so the enabled state, user and mode seen here
    // were put there by the after-run.
    const auto *nodeData = dynamic_cast<const DeviceLightElementData *>(node->elementData());
    QVERIFY(nodeData->isEnabled());
    QCOMPARE(nodeData->user(), QStringLiteral("alice"));
    QCOMPARE(nodeData->mode(), 0640);
}

// An expression that does not parse costs only itself: the read ends with a warning, names the bad
// ones and still returns the rest.
void tst_LocalDeviceRecordTasks::readOneWithUnparsableExpressions()
{
    DeviceTestRoot root;
    // The first and third expressions are refused, the third having a single "=". The valid one
    // stands between them, which shows that parsing goes on after a failure.
    QVERIFY(root.setContent(DeviceTestRoot::devicesFile,
                            "[device]\nname=Old\nexpression=PROGRAM==\"/bin/x\"\nexpression=KERNEL==\"sd*\"\n"
                            "expression=SUBSYSTEM=usb\n"));
    DeviceTestTree tree;
    DeviceLightElementData light;
    light.setName(QStringLiteral("Old"));
    LocalDeviceReadTask task(tree.addRecordNode(light));
    task.run();
    QCOMPARE(task.status(), TaskStatus::DoneWithWarning);
    // The refused text is put between quotes as it is, without escaping, which gives the doubled
    // quotes at the end of the first message.
    QCOMPARE(task.message(), QStringLiteral("Attribute is not valid:\n\"PROGRAM==\"/bin/x\"\"\n"
                                            "Attribute is not valid:\n\"SUBSYSTEM=usb\""));
    QCOMPARE(expressionTexts(*dynamic_cast<const DeviceHeavyElementData *>(task.data())),
             QStringList{QStringLiteral("KERNEL==\"sd*\"")});
}

void tst_LocalDeviceRecordTasks::readOneFailures()
{
    DeviceTestRoot root;
    // With another record stored, the load itself succeeds and only the search for the name can
    // fail.
    store(recordData(QStringLiteral("other")));
    DeviceTestTree tree;
    LocalDeviceReadTask missing(tree.addRecordNode(recordData(QStringLiteral("gone \"x\""))));
    missing.run();
    QCOMPARE(missing.status(), TaskStatus::Failed);
    QCOMPARE(missing.message(), QStringLiteral("Device access control record \"gone \"x\"\" not exists"));
    // The table has to be emptied on the way out of a failed read too, not just after a good one.
    QVERIFY(KLOV::DevicesFile::instance().table().empty());

    // A node without record data.
    Element *bare = tree.addRecordNode(recordData(QStringLiteral("bare")));
    // Without data the node has no name to look for. The task must report this as a failure and
    // not follow the null pointer.
    bare->setElementData(nullptr);
    LocalDeviceReadTask noData(bare);
    noData.run();
    QCOMPARE(noData.status(), TaskStatus::Failed);
    QCOMPARE(noData.message(), QStringLiteral("Internal error: undefined target"));
}

// The text reads, in order: state, level:categories, user:group:mode, [expressions],
// success:failure audit, [rules]. Level is decimal, categories hexadecimal and mode octal. Lists
// are joined with ";" and empty parts keep their separators, so the second row still has its ":"
// between two empty audit masks.
void tst_LocalDeviceRecordTasks::logText_data()
{
    QTest::addColumn<bool>("full");
    QTest::addColumn<QString>("text");
    QTest::newRow("every field")
        << true
        << QStringLiteral("on 3:0x24 alice:lp:644 [SUBSYSTEM==\"usb\";ATTRS{idVendor}==\"0781\"] open:open,write "
                          "[R1;R2]");
    QTest::newRow("empty lists") << false << QStringLiteral("off 0:0x0 :plugdev:660 [] : []");
}

// The record text of the log, and what the storage keeps: the level's low
// 8 bits and the masks' low 32 bits.
void tst_LocalDeviceRecordTasks::logText()
{
    QFETCH(bool, full);
    DeviceTestRoot root;
    DeviceTestTree tree;
    // recordData() gives an enabled record with group plugdev and mode 0660, which is where those
    // parts of the second row come from.
    DeviceHeavyElementData data = recordData(QStringLiteral("Stick"));
    if (full) {
        data = recordData(QStringLiteral("Stick"),
                          {QStringLiteral("SUBSYSTEM==\"usb\""), QStringLiteral("ATTRS{idVendor}==\"0781\"")},
                          {QStringLiteral("R1"), QStringLiteral("R2")});
        data.setUser(QStringLiteral("alice"));
        data.setGroup(QStringLiteral("lp"));
        data.setMode(0644);
        // 0x103 is 259; its low 8 bits are 3, which is the level expected in the log text and in
        // the read below.
        data.setLevel(0x103);
        data.setCategories(0x24);
        // The low 32 bits of 0x700000001 are 1, shown as "open". The failure mask 0x9 is 0x8 and
        // 0x1 together, shown as "open,write", so 0x8 stands for the write part.
        data.setSuccessAudit(0x700000001ULL);
        data.setFailAudit(0x9);
    } else {
        data.setEnabled(false);
    }
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDeviceCreateTask(tree.devices, &data)).status, TaskStatus::Done);
    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    // The root is new and nothing else has been logged, so the single record is the one of this
    // create.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().type, 0xB3);
    QVERIFY(records.first().success);
    QCOMPARE(records.first().object, QStringLiteral("Stick"));
    QTEST(records.first().text, "text");
    QVERIFY(records.first().extra.isEmpty());

    // Reads the record back by its name to see what was really stored, as the log text alone would
    // not prove it.
    LocalDeviceReadTask read(tree.addRecordNode(data));
    read.run();
    const auto *back = dynamic_cast<const DeviceHeavyElementData *>(read.data());
    QCOMPARE(back->level(), full ? 3 : 0);
    QCOMPARE(back->successAudit(), full ? quint64(1) : quint64(0));
}

// The log is written after the save is decided, and its failure never hides the result of the
// save. A saved record that is not logged gives status 3 with a warning; a clash stays at status 1
// and gets the log's message as a second line. The status column is an int because QTEST compares
// with the type of the column.
void tst_LocalDeviceRecordTasks::outcome_data()
{
    QTest::addColumn<QString>("failure"); // "", "clash", "storage"
    QTest::addColumn<bool>("logBroken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString clash = QStringLiteral("Device access control record with the same name already exists.");
    QTest::newRow("saved, logged") << QString() << false << 2 << QString();
    QTest::newRow("saved, not logged") << QString() << true << 3 << QStringLiteral("Failed to add audit record");
    QTest::newRow("clash, logged") << "clash" << false << 1 << clash;
    QTest::newRow("clash, not logged") << "clash" << true << 1 << clash + "\nFailed to add audit record";
    // The path is not known yet, since the root is made only when the test runs; outcome() fills
    // in the %1.
    QTest::newRow("storage fails") << "storage" << false << 1 << QStringLiteral("%1: Is a directory");
}

void tst_LocalDeviceRecordTasks::outcome()
{
    QFETCH(QString, failure);
    QFETCH(bool, logBroken);
    DeviceTestRoot root;
    DeviceTestTree tree;
    // A record of the same name already in the storage is what makes the create clash.
    if (failure == QLatin1String("clash"))
        store(recordData(QStringLiteral("Stick")));
    if (failure == QLatin1String("storage"))
        QVERIFY(root.breakFile(DeviceTestRoot::devicesFile));
    if (logBroken)
        QVERIFY(root.breakFile(DeviceTestRoot::logFile));

    const DeviceHeavyElementData data = recordData(QStringLiteral("Stick"));
    LocalDeviceDeviceCreateTask task(tree.devices, &data);
    task.run();
    QTEST(task.status(), "status");
    QFETCH(QString, message);
    // arg() is called only for a message with a place marker, because QString warns when there is
    // none to replace.
    QCOMPARE(task.message(),
             message.contains(QLatin1String("%1")) ? message.arg(root.path(DeviceTestRoot::devicesFile)) : message);
    // A broken log cannot be read back. In the other rows there is exactly one record, for a
    // refused create as well, and its success flag follows the save.
    if (!logBroken) {
        const QList<MLog::Record> records = DeviceTestRoot::logRecords();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().success, failure.isEmpty());
    }
}

// The two results do not go together. In paranoid mode a commit is requested whether the create
// worked or not, and no node is added by hand. Otherwise a successful create adds the node, and
// requests the commit only if the list is editable; a failed one does neither.
void tst_LocalDeviceRecordTasks::createAfterRun_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("commits");
    QTest::addColumn<bool>("nodeAdded");
    QTest::newRow("done") << false << true << false << true << true;
    QTest::newRow("failed") << false << true << true << false << false;
    QTest::newRow("paranoid, failed") << true << true << true << true << false;
    QTest::newRow("paranoid, done") << true << true << false << true << false;
    QTest::newRow("list not editable") << false << false << false << false << true;
}

void tst_LocalDeviceRecordTasks::createAfterRun()
{
    QFETCH(bool, paranoid);
    QFETCH(bool, editable);
    QFETCH(bool, fails);
    DeviceTestRoot root;
    DeviceTestTree tree(paranoid, editable);
    // Storing the name beforehand makes the create fail with a clash.
    if (fails)
        store(recordData(QStringLiteral("New")));

    const DeviceHeavyElementData data = recordData(QStringLiteral("New"));
    // Must be connected before the task is performed, as a spy records only the signals sent after
    // it was made.
    QSignalSpy current(tree.devices, &TreeNode::setCurrentNodeRequested);
    DeviceTestTree::perform(new LocalDeviceDeviceCreateTask(tree.devices, &data));
    QFETCH(bool, commits);
    // A create requests the commit on the list, hence the plural type; update and delete request
    // it on the item.
    QCOMPARE(tree.commitRequests(), commits ? QStringList{QStringLiteral("LocalDeviceDevices")} : QStringList());
    QFETCH(bool, nodeAdded);
    QCOMPARE(DeviceTestTree::titles(tree.devices), nodeAdded ? QStringList{QStringLiteral("New")} : QStringList());
    // A new node is also made the current one, once. Without a node there must be no such request.
    QCOMPARE(current.size(), nodeAdded ? 1 : 0);
    if (nodeAdded) {
        auto *node = static_cast<Element *>(tree.devices->childNodes().first());
        QCOMPARE(node->elementType(), QStringLiteral("LocalDeviceDevice"));
        // The task was given heavy data, but the node keeps just the light kind, as nodes from a
        // list read do.
        QCOMPARE(node->elementData()->kind(), QStringLiteral("DeviceLightElementData"));
    }
    // Not editable: stored all the same.
    QCOMPARE(storedNames(), QStringList{QStringLiteral("New")});
}

// A rename is logged as the removal of the old name followed by a record under the new one.
void tst_LocalDeviceRecordTasks::renameWritesTwoRecords()
{
    DeviceTestRoot root;
    store(recordData(QStringLiteral("Before")));
    // A bystander: it must come through the first rename unchanged, and it is the one renamed onto
    // a taken name later.
    store(recordData(QStringLiteral("Other")));
    DeviceTestTree tree;
    Element *node = tree.addRecordNode(recordData(QStringLiteral("Before")));

    const DeviceHeavyElementData data = recordData(QStringLiteral("After"), {QStringLiteral("KERNEL==\"sd*\"")});
    auto *task = new LocalDeviceDeviceUpdateTask(node, &data);
    // The old name comes from the node and not from the data, which already holds the new one.
    QCOMPARE(task->oldName(), QStringLiteral("Before"));
    QCOMPARE(DeviceTestTree::perform(task).status, TaskStatus::Done);
    QCOMPARE(storedNames(), (QStringList{QStringLiteral("After"), QStringLiteral("Other")}));

    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).object, QStringLiteral("Before"));
    // The blank text for a name that is gone, the same as remove() expects: off, zeros, and no
    // user, group or mode.
    QCOMPARE(records.at(0).text, QStringLiteral("off 0:0x0 :: [] : []"));
    QCOMPARE(records.at(1).object, QStringLiteral("After"));
    QCOMPARE(records.at(1).text, QStringLiteral("on 0:0x0 :plugdev:660 [KERNEL==\"sd*\"] : []"));

    // A rename onto another record's name clashes; both records are logged
    // as failed.
    Element *other = tree.addRecordNode(recordData(QStringLiteral("Other")));
    const DeviceHeavyElementData clash = recordData(QStringLiteral("After"));
    LocalDeviceDeviceUpdateTask refused(other, &clash);
    refused.run();
    QCOMPARE(refused.status(), TaskStatus::Failed);
    QCOMPARE(refused.message(), QStringLiteral("Device access control record with the same name already exists."));
    const QList<MLog::Record> later = DeviceTestRoot::logRecords();
    // The log only grows: the two records of the first rename stay at 0 and 1, the refused one
    // adds 2 and 3.
    QCOMPARE(later.size(), 4);
    QVERIFY(!later.at(2).success && !later.at(3).success);
}

// After a successful update the node takes over title and light data; after a failed one nothing
// in the tree may change.
void tst_LocalDeviceRecordTasks::updateAfterRun()
{
    DeviceTestRoot root;
    store(recordData(QStringLiteral("Node")));
    DeviceTestTree tree;
    Element *node = tree.addRecordNode(recordData(QStringLiteral("Node")));
    DeviceHeavyElementData data = recordData(QStringLiteral("Renamed"));
    data.setEnabled(false);
    data.setUser(QStringLiteral("bob"));
    // The spy sits on the root node, so this also checks that a change deep in the tree is
    // reported there.
    QSignalSpy changed(node->rootNode(), &TreeNode::nodeDataChanged);
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDeviceUpdateTask(node, &data)).status, TaskStatus::Done);
    QCOMPARE(node->title(), QStringLiteral("Renamed"));
    const auto *light = dynamic_cast<const DeviceLightElementData *>(node->elementData());
    QCOMPARE(light->name(), QStringLiteral("Renamed"));
    QVERIFY(!light->isEnabled());
    QCOMPARE(light->user(), QStringLiteral("bob"));
    QVERIFY(!changed.isEmpty());
    QCOMPARE(tree.commitRequests(), QStringList{QStringLiteral("LocalDeviceDevice")});

    // A failed update leaves the node and asks for no commit.
    tree.module.requests.clear();
    // No record "ghost" was ever stored, so the update has nothing to change and fails. The
    // requests were cleared just before, so the empty list at the end speaks for this update
    // alone.
    const DeviceHeavyElementData missing = recordData(QStringLiteral("x"));
    Element *ghost = tree.addRecordNode(recordData(QStringLiteral("ghost")));
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDeviceUpdateTask(ghost, &missing)).status, TaskStatus::Failed);
    QCOMPARE(ghost->title(), QStringLiteral("ghost"));
    QVERIFY(tree.commitRequests().isEmpty());
}

// The page never shows a stored expression that does not parse, so its data
// cannot carry one: the update keeps it as it is stored.
void tst_LocalDeviceRecordTasks::updateKeepsUnparsableExpressions()
{
    DeviceTestRoot root;
    // Four backslashes in the source are two in the file, which stand for one in the expression.
    // The expression with the backslash is the one that does not parse.
    QVERIFY(root.setContent(DeviceTestRoot::devicesFile,
                            "[device]\nname=Stick\nenabled=yes\nexpression=SUBSYSTEM==\"usb\"\n"
                            "expression=ATTRS{serial}==\"AB\\\\CD\"\n"));
    DeviceTestTree tree;
    DeviceLightElementData light;
    light.setName(QStringLiteral("Stick"));
    Element *node = tree.addRecordNode(light);
    LocalDeviceReadTask read(node);
    read.run();
    QCOMPARE(read.status(), TaskStatus::DoneWithWarning);
    auto *data = dynamic_cast<DeviceHeavyElementData *>(read.data());
    QCOMPARE(expressionTexts(*data), QStringList{QStringLiteral("SUBSYSTEM==\"usb\"")});

    // Changes a field besides the expressions, so that the "enabled=no" below proves the block was
    // written anew and not just left alone.
    data->setEnabled(false);
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDeviceUpdateTask(node, data)).status, TaskStatus::Done);
    const QByteArray stored = root.content(DeviceTestRoot::devicesFile);
    QVERIFY2(stored.contains("enabled=no\n"), stored.constData());
    QVERIFY2(stored.contains("expression=SUBSYSTEM==\"usb\"\nexpression=ATTRS{serial}==\"AB\\\\CD\"\n"),
             stored.constData());
    // The log shows the kept expression too, although the data passed to the task lacks it, and
    // with its backslash unescaped. The block names no user, group or mode, hence "::0".
    QCOMPARE(DeviceTestRoot::logRecords().last().text,
             QStringLiteral("off 0:0x0 ::0 [SUBSYSTEM==\"usb\";ATTRS{serial}==\"AB\\CD\"] : []"));
}

// A name that the list or the paths would show otherwise than stored could
// never be read, changed or removed again: create and rename refuse it.
void tst_LocalDeviceRecordTasks::unreachableNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // empty: stored
    // The first marker takes the name and the second the code point in hexadecimal, without the
    // "U+".
    const QString invisible
        = QStringLiteral("The name \"%1\" holds the invisible character U+%2; a name must read as it is shown.");
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFTrap")
                                     << invisible.arg(QStringLiteral("\uFEFFTrap"), QStringLiteral("FEFF"));
    QTest::newRow("zero width space") << QStringLiteral("Tr\u200Bap")
                                      << invisible.arg(QStringLiteral("Tr\u200Bap"), QStringLiteral("200B"));
    QTest::newRow("right-to-left mark") << QStringLiteral("Trap\u200F")
                                        << invisible.arg(QStringLiteral("Trap\u200F"), QStringLiteral("200F"));
    QTest::newRow("line separator") << QStringLiteral("a\u2028b")
                                    << invisible.arg(QStringLiteral("a\u2028b"), QStringLiteral("2028"));
    QTest::newRow("slash") << QStringLiteral("USB/disks")
                           << QStringLiteral("The name \"USB/disks\" holds \"/\", which separates the names of a path "
                                             "to it.");
    QTest::newRow("the items' type") << QStringLiteral("LocalDeviceDevice")
                                     << QStringLiteral("The name \"LocalDeviceDevice\" is the type of the list's "
                                                       "items; a path to it would find another item.");
    const QString surrogate = QStringLiteral("x") + QChar(0xD800);
    QTest::newRow("lone surrogate") << surrogate
                                    << QStringLiteral("The name \"%1\" holds characters that cannot be stored as they "
                                                      "are.")
                                           .arg(surrogate);
    // The counterpart to the refusals: letters outside ASCII are accepted, so the check must not
    // be a plain limit on the code point.
    QTest::newRow("letters of other scripts") << QStringLiteral("Карта \u00e9\u4e2d") << QString();
}

void tst_LocalDeviceRecordTasks::unreachableNamesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    DeviceTestRoot root;
    store(recordData(QStringLiteral("Old")));
    DeviceTestTree tree;
    const DeviceHeavyElementData data = recordData(name);
    LocalDeviceDeviceCreateTask create(tree.devices, &data);
    create.run();
    QCOMPARE(create.status(), message.isEmpty() ? 2 : 1);
    QCOMPARE(create.message(), message);
    // Looks into the storage itself, so a name that was refused with the right message but written
    // all the same would be caught.
    QCOMPARE(storedNames().contains(name), message.isEmpty());
    if (message.isEmpty())
        return;
    // The same for a rename; a failed save is logged as such.
    LocalDeviceDeviceUpdateTask rename(tree.addRecordNode(recordData(QStringLiteral("Old"))), &data);
    rename.run();
    QCOMPARE(rename.status(), TaskStatus::Failed);
    QCOMPARE(rename.message(), message);
    // The record keeps its old name: a refused rename must neither remove it nor add a second one.
    QCOMPARE(storedNames(), QStringList{QStringLiteral("Old")});
    QVERIFY(!DeviceTestRoot::logRecords().last().success);
}

// A name with a byte order mark that got into the storage some other way
// reads back as stored, so it can be read and removed.
void tst_LocalDeviceRecordTasks::byteOrderMarkStoredByHand()
{
    DeviceTestRoot root;
    // The three bytes are U+FEFF in UTF-8. A hexadecimal escape runs on as long as hexadecimal
    // digits follow; the "T" ends it here, whereas a name starting with "a" to "f" would be
    // swallowed.
    QVERIFY(root.setContent(DeviceTestRoot::devicesFile, "[device]\nname=\xEF\xBB\xBFTrap\nenabled=yes\n"));
    DeviceTestTree tree;
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDevicesReadTask(tree.devices, nullptr)).status, TaskStatus::Done);
    QCOMPARE(DeviceTestTree::titles(tree.devices), QStringList{QStringLiteral("\uFEFFTrap")});
    // Read and delete both work from the name in this node, so they find the record only if the
    // mark has survived the list read.
    auto *node = static_cast<Element *>(tree.devices->childNodes().first());
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceReadTask(node)).status, TaskStatus::Done);
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceDeviceDeleteTask(node)).status, TaskStatus::Done);
    QVERIFY(storedNames().isEmpty());
}

// As with create, a refused delete requests a commit only in paranoid mode.
void tst_LocalDeviceRecordTasks::remove_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("commits");
    QTest::newRow("removed") << true << false << 2 << true;
    QTest::newRow("refused") << false << false << 1 << false;
    QTest::newRow("refused, paranoid") << false << true << 1 << true;
}

void tst_LocalDeviceRecordTasks::remove()
{
    QFETCH(bool, stored);
    QFETCH(bool, paranoid);
    DeviceTestRoot root;
    if (stored)
        store(recordData(QStringLiteral("Gone")));
    // Stored in every row, so the names compared afterwards show that the delete took the right
    // record and no other.
    store(recordData(QStringLiteral("Kept")));
    DeviceTestTree tree(paranoid);
    // The node exists in every row, even where no record backs it; that mismatch is what makes the
    // delete fail.
    tree.addRecordNode(recordData(QStringLiteral("Gone")));

    auto *task = new LocalDeviceDeviceDeleteTask(static_cast<Element *>(tree.devices->childNodes().first()));
    QTEST(DeviceTestTree::perform(task).status, "status");
    QCOMPARE(storedNames(), QStringList{QStringLiteral("Kept")});
    const QList<MLog::Record> records = DeviceTestRoot::logRecords();
    // A refused delete is logged like a successful one, with the same blank text. Only the success
    // flag tells them apart.
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().object, QStringLiteral("Gone"));
    QCOMPARE(records.first().text, QStringLiteral("off 0:0x0 :: [] : []"));
    QCOMPARE(records.first().success, stored);
    QFETCH(bool, commits);
    QCOMPARE(tree.commitRequests(), commits ? QStringList{QStringLiteral("LocalDeviceDevice")} : QStringList());
}

// Defines main(), so this source is a test program of its own. The moc output is included by hand
// because the Q_OBJECT class is declared in a .cpp and not in a header.
QTEST_MAIN(tst_LocalDeviceRecordTasks)
#include "tst_localdevicerecordtasks.moc"
