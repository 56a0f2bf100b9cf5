// The capabilities tasks against a temporary system root: what they read
// and write in the capability database, their records in the user-action
// log, their outcome table, and how their after-runs keep the users list in
// step.

#include "capabilitiestestroot.h"

#include "localcapabilitiesuserdeletetask.h"
#include "localcapabilitiesuserelement.h"
#include "localcapabilitiesuserelementwidget.h"
#include "localcapabilitiesuserreadtask.h"
#include "localcapabilitiesuserselement.h"
#include "localcapabilitiesusersreadtask.h"
#include "localcapabilitiesuserupdatetask.h"
#include "localusercapabilitieselement.h"
#include "localusercapabilitiesupdatetask.h"
#include "localuserdeletetask.h"

#include "capabilitieselementdata.h"
#include "mlog.h"
#include "module.h"
#include "ordinaryelement.h"
#include "taskobserver.h"

#include <QCheckBox>
#include <QtTest>

#include <QFile>

#include <memory>

namespace {

// One record reads like "0x73 1 bob u:l0x3000:v0x1": type in hex, success as 1 or 0, object, text.
// Without records the result is empty, which is how the tests check that nothing was logged.
// Object and text go through one two-argument arg() call, so a percent sign in the object is not
// taken for a placeholder.
QString logText()
{
    QStringList parts;
    for (const MLog::Record &record : MLog::instance()->records())
        parts.append(QStringLiteral("0x%1 %2 %3 %4")
                         .arg(record.type, 0, 16)
                         .arg(record.success)
                         .arg(record.object, record.text));
    return parts.join(QStringLiteral("; "));
}

// The Linux set comes first here, but the database lines hold the Velcor set first: the line
// "alice:0x3:0x3000" corresponds to capabilities("alice", 0x3000, 0x3).
CapabilitiesElementData capabilities(const QString &name, unsigned long long linuxSet, unsigned long long velcorSet,
                                     bool valid = true)
{
    CapabilitiesElementData data(name);
    data.setLinuxCapabilities(linuxSet);
    data.setVelcorCapabilities(velcorSet);
    data.setValid(valid);
    return data;
}

// Gives null when the element has no data or data of another kind. Callers dereference the result
// directly, so they must know that the element holds capabilities data.
const CapabilitiesElementData *capabilitiesOf(const Element *element)
{
    return dynamic_cast<const CapabilitiesElementData *>(element->elementData());
}

// The list and the nodes the tasks work on, in modules of the framework's
// own, whose base starts nothing: what after-runs ask of the modules is only
// recorded.
struct Tree
{
    // Both modules get the "paranoid" setting because a console user node belongs to userModule,
    // while its "Capabilities" node and the list belong to module. The members are initialised in
    // the order they are declared, so module exists before the list is built on it.
    explicit Tree(bool paranoid = false)
        : module("LocalCapabilitiesModule", nullptr)
        , userModule("LocalUserModule", nullptr)
        , list(new LocalCapabilitiesUsersElement(&module, &Module::isAdministratorHierarchy))
    {
        module.setData("paranoid", paranoid);
        userModule.setData("paranoid", paranoid);
        module.appendElement(list);
        // Only requests made of module are recorded, not those of userModule. They are not carried
        // out, so after a "re-read" the tree still shows its former data, and the tests count on
        // that.
        QObject::connect(&module, &Module::operationRequested,
                         [this](ContextOperation *, OperationType code, int) { requests.append(code); });
    }

    // An item of the list, as a list read makes it.
    LocalCapabilitiesUserElement *addItem(const CapabilitiesElementData &data)
    {
        // The item gets its own clone of the data, so callers may pass a temporary. The pointer
        // returned is valid only as long as the item stays in the list; a successful list read
        // deletes it.
        auto *item = new LocalCapabilitiesUserElement(&module, &Module::isAdministratorHierarchy);
        item->setTitle(data.name());
        item->setElementData(data.clone());
        list->append(item);
        return item;
    }

    // A user node of the console with its "Capabilities" node.
    LocalUserCapabilitiesElement *addUser(const QString &name)
    {
        // The user node is not part of the list; it is kept in users, and the "Capabilities" node
        // hangs below it. Tests that need the user node itself take users.back() right after this
        // call.
        auto *user = new OrdinaryElement(&userModule, &Module::isAdministrator);
        user->setOperationType("LocalUser");
        user->setTitle(name);
        users.emplace_back(user);
        auto *node = new LocalUserCapabilitiesElement(&module, &Module::isAdministratorHierarchy);
        node->setTitle(name);
        user->append(node);
        return node;
    }

    QStringList titles() const
    {
        // Titles come in the order of the child nodes, so comparing them checks order as well as
        // content.
        QStringList names;
        for (TreeNode *child : list->childNodes())
            names.append(static_cast<Element *>(child)->title());
        return names;
    }

    Module module;
    Module userModule;
    LocalCapabilitiesUsersElement *list;
    // Declared after the modules, so the user nodes are destroyed before the modules they point
    // to.
    std::vector<std::unique_ptr<OrdinaryElement>> users;
    // Codes in the order they were requested, duplicates included; tests only ask whether a code
    // occurs.
    QList<OperationType> requests;
};

// Hands the task to the task observer and waits until it and its after-run
// ended; the task is gone then.
TaskDescription perform(AbstractTask *task)
{
    // The task must be on the heap, since it does not outlive this call; the description is what
    // remains of it. Tests that look at the task's own status or data call run() on it directly
    // instead, and then no after-run takes place.
    TaskDescription description;
    // Connected before the task is handed over, so that its end cannot be missed. The lambda
    // writes to a local variable, hence the disconnect before returning. If the wait ends after 30
    // seconds without a finished task, the description is still the default one.
    QMetaObject::Connection connection
        = QObject::connect(TaskObserver::instance(), &TaskObserver::taskFinished,
                           [&description](const TaskDescription &finished) { description = finished; });
    TaskObserver::instance()->performTask(task);
    TaskObserver::instance()->waitForIdle(30000);
    QObject::disconnect(connection);
    return description;
}

} // namespace

// Qt Test calls a function once for each row that its _data partner adds. The test functions build
// their own root and Tree, so rows and tests do not depend on one another. Across the tables,
// status 2 means done, 1 failed, and 3 that the change was stored but its log record was not.
class tst_LocalCapabilitiesTasks : public QObject
{
    Q_OBJECT
private slots:
    void readList();
    void readListFails();
    void readListDecodesNames();
    void readOne_data();
    void readOne();
    void readOneByDecodedName_data();
    void readOneByDecodedName();
    void readOneFails();
    void write_data();
    void write();
    void writeNeedsCapabilitiesData();
    void remove_data();
    void remove();
    void itemUpdatePatchesItsData_data();
    void itemUpdatePatchesItsData();
    void nodeUpdateKeepsListInStep_data();
    void nodeUpdateKeepsListInStep();
    void userRemovalKeepsListInStep_data();
    void userRemovalKeepsListInStep();
    void userNodeGoneBeforeTheAfterRun();
    void itemRemoval_data();
    void itemRemoval();
};

void tst_LocalCapabilitiesTasks::readList()
{
    CapabilitiesTestRoot root;
    QVERIFY(root.isValid());
    Tree tree;
    // QPointer turns null when the object is deleted, so the check after the read proves that the
    // old item was destroyed and not merely taken out of the list.
    QPointer<Element> old = tree.addItem(capabilities("old", 0, 0));

    auto *task = new LocalCapabilitiesUsersReadTask(tree.list);
    // The description has to be read before perform(), after which the task no longer exists.
    QCOMPARE(task->description(), QStringLiteral("Read user list with capabilities"));
    const TaskDescription done = perform(task);
    QCOMPARE(done.status, 2);
    // Every entry, in the database's order, in place of the old items.
    QVERIFY(!old);
    QCOMPARE(tree.titles(), (QStringList{"alice", "Bob", "bob", "frank"}));
    auto *alice = qobject_cast<LocalCapabilitiesUserElement *>(tree.list->childNodes().first());
    QVERIFY(alice);
    QCOMPARE(alice->elementType(), QStringLiteral("LocalCapabilitiesUser"));
    QCOMPARE(capabilitiesOf(alice)->linuxCapabilities(), 0x3000ULL);
    QCOMPARE(capabilitiesOf(alice)->velcorCapabilities(), 0x3ULL);
    QVERIFY(capabilitiesOf(alice)->isValid());
    // A successful read marks the list as fetched. The after-runs of other tasks depend on that
    // mark, see nodeUpdateKeepsListInStep().
    QVERIFY(!tree.list->canFetchMore());
}

void tst_LocalCapabilitiesTasks::readListFails()
{
    CapabilitiesTestRoot root;
    // Opening the database now fails with the system's "Is a directory" error, which becomes the
    // second line of the task's message.
    QVERIFY(root.makeUnreadable(CapabilitiesTestRoot::databaseFile()));
    Tree tree;
    tree.addItem(capabilities("old", 0, 0));
    const TaskDescription failed = perform(new LocalCapabilitiesUsersReadTask(tree.list));
    QCOMPARE(failed.status, 1);
    QCOMPARE(failed.message, QStringLiteral("Internal error: opencapdb_r() == 0\nIs a directory"));
    // A failed read must not empty the list: the old items are replaced only once new ones are
    // there.
    QCOMPARE(tree.titles(), QStringList{"old"});
}

void tst_LocalCapabilitiesTasks::readListDecodesNames()
{
    // Names come back as QString::fromLocal8Bit() makes them, also where
    // they are not ASCII.
    CapabilitiesTestRoot root;
    QVERIFY(root.isValid());
    // Truncating replaces the whole database, its leading comment line included, so the list can
    // contain nothing but the two names written here.
    QFile file(root.path(CapabilitiesTestRoot::databaseFile()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The escape \xbc ends before the "r" because "r" is no hex digit. A name going on with a
    // letter from a to f would need the literal split at that point.
    QVERIFY(file.write("j\xc3\xbcrgen:0x1:0x2\nbob:0x0:0x1\n") > 0);
    // QFile buffers what is written; without closing it first, the task could find the file still
    // empty.
    file.close();
    Tree tree;
    QCOMPARE(perform(new LocalCapabilitiesUsersReadTask(tree.list)).status, 2);
    // The expected name is made by the same conversion as the title, so the comparison does not
    // depend on the local encoding.
    QCOMPARE(tree.titles(), (QStringList{QString::fromLocal8Bit("j\xc3\xbcrgen"), "bob"}));
    auto *first = qobject_cast<LocalCapabilitiesUserElement *>(tree.list->childNodes().first());
    QVERIFY(first);
    QCOMPARE(capabilitiesOf(first)->name(), QString::fromLocal8Bit("j\xc3\xbcrgen"));
}

void tst_LocalCapabilitiesTasks::readOne_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    // From the line "alice:0x3:0x3000": the third field is the Linux set, the second the Velcor
    // set.
    QTest::newRow("with an entry") << "alice" << true << 0x3000ULL << 0x3ULL;
    // The name is matched exactly: "Bob" comes first in the file.
    QTest::newRow("case matters") << "bob" << true << 0x400ULL << 0x0ULL;
    // A missing entry is not an error: the task still ends with status 2, and only the data's
    // valid flag tells that nothing was found.
    QTest::newRow("without an entry") << "dave" << false << 0x0ULL << 0x0ULL;
}

void tst_LocalCapabilitiesTasks::readOne()
{
    QFETCH(QString, user);
    QFETCH(bool, valid);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    CapabilitiesTestRoot root;
    Tree tree;
    // A list item with stale data takes what was read; a "Capabilities"
    // node has no data of its own.
    LocalCapabilitiesUserElement *item = tree.addItem(capabilities(user, 0xff, 0xff));
    // The stale sets 0xff occur in no row, so an item that was not updated cannot pass for one
    // that was.
    LocalUserCapabilitiesElement *node = tree.addUser(user);

    for (Element *element : {static_cast<Element *>(item), static_cast<Element *>(node)}) {
        LocalCapabilitiesUserReadTask task(element);
        QCOMPARE(task.description(), QStringLiteral("Read user capabilities"));
        // Called directly, the task only reads: its result stays in data() and the element is not
        // touched yet. The perform() calls below add the after-run, which copies the result to the
        // item.
        task.run();
        QCOMPARE(task.status(), 2);
        const auto *read = dynamic_cast<const CapabilitiesElementData *>(task.data());
        QVERIFY(read);
        QCOMPARE(read->name(), user);
        QCOMPARE(read->isValid(), valid);
        QCOMPARE(read->linuxCapabilities(), linuxSet);
        QCOMPARE(read->velcorCapabilities(), velcorSet);
    }
    perform(new LocalCapabilitiesUserReadTask(item));
    QCOMPARE(capabilitiesOf(item)->linuxCapabilities(), linuxSet);
    QCOMPARE(capabilitiesOf(item)->isValid(), valid);
    perform(new LocalCapabilitiesUserReadTask(node));
    // The after-run must leave the "Capabilities" node without data, although the read itself
    // succeeded for it.
    QVERIFY(!node->elementData());
}

void tst_LocalCapabilitiesTasks::readOneByDecodedName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<qulonglong>("linuxSet");
    // The sets written by the test are single bits that differ from field to field, so the number
    // found shows which line and field it came from: 0x8 is the third field of the second line.
    QTest::newRow("UTF-8 name") << QString::fromUtf8("zo\xc3\xab") << 0x8ULL;
    // Bytes that are no UTF-8 decode to a replacement character, and so
    // does the name the list showed for them.
    QTest::newRow("bytes that are no UTF-8") << QString::fromLocal8Bit("j\xff") << 0x20ULL;
    // The names before this one hold bytes outside ASCII, and must not stop the search from
    // reaching it.
    QTest::newRow("ASCII after others") << QStringLiteral("bob") << 0x80ULL;
}

// Names are compared as the names the lists show, decoded.
void tst_LocalCapabilitiesTasks::readOneByDecodedName()
{
    QFETCH(QString, user);
    QFETCH(qulonglong, linuxSet);
    CapabilitiesTestRoot root;
    QVERIFY(root.isValid());
    QFile file(root.path(CapabilitiesTestRoot::databaseFile()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The second line is UTF-8, while \xff in the third can occur in no UTF-8 text. The first and
    // third names both begin with "j", so a comparison that stopped at the first odd byte would
    // pick the wrong entry.
    QVERIFY(file.write("j\xc3\xbcrgen:0x1:0x2\nzo\xc3\xab:0x4:0x8\nj\xff:0x10:0x20\nbob:0x40:0x80\n") > 0);
    file.close();
    Tree tree;
    LocalUserCapabilitiesElement *node = tree.addUser(user);
    LocalCapabilitiesUserReadTask task(node);
    task.run();
    QCOMPARE(task.status(), 2);
    const auto *read = dynamic_cast<const CapabilitiesElementData *>(task.data());
    QVERIFY(read);
    QVERIFY(read->isValid());
    QCOMPARE(read->linuxCapabilities(), linuxSet);
}

void tst_LocalCapabilitiesTasks::readOneFails()
{
    CapabilitiesTestRoot root;
    QVERIFY(root.makeUnreadable(CapabilitiesTestRoot::databaseFile()));
    Tree tree;
    LocalCapabilitiesUserElement *item = tree.addItem(capabilities("alice", 0xff, 0xff));
    const TaskDescription failed = perform(new LocalCapabilitiesUserReadTask(item));
    QCOMPARE(failed.status, 1);
    QCOMPARE(failed.message, QStringLiteral("Internal error: opencapdb_r() == 0\nIs a directory"));
    // The item keeps the data it had; a failed read neither clears it nor marks it invalid.
    QCOMPARE(capabilitiesOf(item)->linuxCapabilities(), 0xffULL);
}

void tst_LocalCapabilitiesTasks::write_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("logBroken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QByteArray>("database"); // the entries after the run

    // The entries a new root starts with, without the comment line that write() cuts off.
    const QByteArray unchanged = "alice:0x3:0x3000\nBob:0x1:0x1\nbob:0x0:0x400\nfrank:0x1:0x400\n";
    // The entry is replaced where it stands, and "Bob" is left alone. The Linux set is 0x3000 in
    // these rows because write() fixes it; only the Velcor set varies.
    QTest::newRow("replaced") << "bob" << 0x1ULL << false << 2 << ""
                              << "0x73 1 bob u:l0x3000:v0x1"
                              << QByteArray("alice:0x3:0x3000\nBob:0x1:0x1\nbob:0x1:0x3000\nfrank:0x1:0x400\n");
    // A user without an entry is added behind the last one.
    QTest::newRow("new user") << "erin" << 0x1ULL << false << 2 << ""
                              << "0x73 1 erin u:l0x3000:v0x1" << unchanged + "erin:0x1:0x3000\n";
    // The database keeps 32 bits; the record shows what was asked.
    QTest::newRow("velcor bits above 31")
        << "erin" << 0x8000000100000001ULL << false << 2 << ""
        << "0x73 1 erin u:l0x3000:v0x8000000100000001" << unchanged + "erin:0x1:0x3000\n";
    // A colon separates the fields of an entry, so it cannot be part of a name. The refused
    // attempt is logged too, with 0 for success.
    QTest::newRow("refused name") << "er:in" << 0x1ULL << false << 1 << "putcapent_r() != 0\nInvalid argument"
                                  << "0x73 0 er:in u:l0x3000:v0x1" << unchanged;
    // The two blanks in the expected log belong there: the object between them is empty.
    QTest::newRow("empty name") << "" << 0x1ULL << false << 1 << "putcapent_r() != 0\nInvalid argument"
                                << "0x73 0  u:l0x3000:v0x1" << unchanged;
    // The name is put together from QString parts because a plain C string would end at the NUL.
    // If the task cut it there as well, it would overwrite the entry of "alice"; the unchanged
    // database shows that it does not.
    QTest::newRow("name with a NUL") << QStringLiteral("alice") + QChar(0) + QStringLiteral("x") << 0x1ULL << false << 1
                                     << "putcapent_r() != 0\nInvalid argument"
                                     << QStringLiteral("0x73 0 alice") + QChar(0) + QStringLiteral("x u:l0x3000:v0x1")
                                     << unchanged;
    // A lost record never undoes the change.
    QTest::newRow("stored, record lost") << "bob" << 0x1ULL << true << 3 << "Failed to add audit record"
                                         << ""
                                         << QByteArray(
                                                "alice:0x3:0x3000\nBob:0x1:0x1\nbob:0x1:0x3000\nfrank:0x1:0x400\n");
    // The failed write decides the status, so it is 1 and not 3; the message about the lost record
    // is added on a line of its own.
    QTest::newRow("refused, record lost")
        << "er:in" << 0x1ULL << true << 1 << "putcapent_r() != 0\nInvalid argument\nFailed to add audit record"
        << "" << unchanged;
}

void tst_LocalCapabilitiesTasks::write()
{
    QFETCH(QString, user);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, logBroken);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, log);
    QFETCH(QByteArray, database);
    CapabilitiesTestRoot root;
    if (logBroken)
        QVERIFY(root.breakLog());
    Tree tree;
    LocalUserCapabilitiesElement *node = tree.addUser(user);
    const CapabilitiesElementData data = capabilities(user, 0x3000, velcorSet);

    // Both update tasks write the same way.
    for (bool fromNode : {false, true}) {
        // Each pass needs an untouched database and an empty log: the expected text holds one
        // record at most, and a second pass on the same root would find the entry already written.
        CapabilitiesTestRoot fresh;
        if (logBroken)
            QVERIFY(fresh.breakLog());
        // The node's task derives from the item's task, so one pointer serves both. run() is
        // called directly, so no after-run takes place and the test keeps ownership.
        std::unique_ptr<LocalCapabilitiesUserUpdateTask> task;
        if (fromNode)
            task = std::make_unique<LocalUserCapabilitiesUpdateTask>(node, &data, tree.list);
        else
            task = std::make_unique<LocalCapabilitiesUserUpdateTask>(tree.addItem(data), &data);
        QCOMPARE(task->description(), QStringLiteral("Update user capabilities"));
        task->run();
        QCOMPARE(task->status(), status);
        QCOMPARE(task->message(), message);
        QCOMPARE(logText(), log);
        QByteArray entries = fresh.read(CapabilitiesTestRoot::databaseFile());
        // Cuts up to and including the first line break, leaving the entries to be compared byte
        // for byte.
        entries = entries.mid(entries.indexOf('\n') + 1); // the comment line
        QCOMPARE(entries, database);
    }
}

void tst_LocalCapabilitiesTasks::writeNeedsCapabilitiesData()
{
    CapabilitiesTestRoot root;
    Tree tree;
    LocalCapabilitiesUserElement *item = tree.addItem(capabilities("bob", 0, 0));
    // Has the right name but is only the base class, so the task has to check the kind of data and
    // not just that there is some.
    const ElementData plain("bob");
    LocalCapabilitiesUserUpdateTask wrongKind(item, &plain);
    wrongKind.run();
    QCOMPARE(wrongKind.status(), 1);
    QCOMPARE(wrongKind.message(), QStringLiteral("Internal error: undefined target"));
    LocalCapabilitiesUserUpdateTask none(item, nullptr);
    none.run();
    QCOMPARE(none.status(), 1);
    QCOMPARE(none.message(), QStringLiteral("Internal error: undefined target"));
    // Checked before the database is made unreadable: it covers the two attempts without usable
    // data, which leave no record, not even a failed one.
    QCOMPARE(logText(), QString());

    QVERIFY(root.makeUnreadable(CapabilitiesTestRoot::databaseFile()));
    const CapabilitiesElementData data = capabilities("bob", 1, 1);
    LocalCapabilitiesUserUpdateTask unreadable(item, &data);
    unreadable.run();
    QCOMPARE(unreadable.status(), 1);
    QCOMPARE(unreadable.message(), QStringLiteral("Internal error: opencapdb_r() == 0\nIs a directory"));
}

void tst_LocalCapabilitiesTasks::remove_data()
{
    QTest::addColumn<bool>("fromUserNode"); // LocalUserDeleteTask, else the item's task
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("logBroken");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("entryGone");

    // Both removal tasks must behave alike, so the same rows are added for each, with the task in
    // the row's name.
    for (bool fromUserNode : {false, true}) {
        const char *task = fromUserNode ? "user node" : "item";
        QTest::addRow("%s: with an entry", task) << fromUserNode << "alice" << false << 2 << ""
                                                 << "0x73 1 alice u:default" << true;
        // Nothing was there: done, and nothing to log.
        QTest::addRow("%s: without an entry", task) << fromUserNode << "dave" << false << 2 << ""
                                                    << "" << false;
        QTest::addRow("%s: refused name", task)
            << fromUserNode << "a:b" << false << 1 << "Internal error: rmcapnam_r() != 0\nInvalid argument"
            << "0x73 0 a:b u:default" << false;
        QTest::addRow("%s: record lost", task) << fromUserNode << "alice" << true << 3 << "Failed to add audit record"
                                               << "" << true;
        // Status 2 despite the broken log: nothing was removed, so no record is attempted and none
        // can be lost.
        QTest::addRow("%s: without an entry, log broken", task) << fromUserNode << "dave" << true << 2 << ""
                                                                << "" << false;
    }
}

void tst_LocalCapabilitiesTasks::remove()
{
    QFETCH(bool, fromUserNode);
    QFETCH(QString, user);
    QFETCH(bool, logBroken);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, log);
    QFETCH(bool, entryGone);
    CapabilitiesTestRoot root;
    if (logBroken)
        QVERIFY(root.breakLog());
    Tree tree;
    // Has to be read before the task runs, as the reference for rows in which the database must
    // stay the same.
    const QByteArray before = root.read(CapabilitiesTestRoot::databaseFile());

    std::unique_ptr<AbstractTask> task;
    if (fromUserNode)
        task = std::make_unique<LocalUserDeleteTask>(tree.addUser(user), tree.list);
    else
        task = std::make_unique<LocalCapabilitiesUserDeleteTask>(tree.addItem(capabilities(user, 0, 0)));
    QCOMPARE(task->description(), QStringLiteral("Remove user capabilities"));
    task->run();
    QCOMPARE(task->status(), status);
    QCOMPARE(task->message(), message);
    QCOMPARE(logText(), log);
    const QByteArray after = root.read(CapabilitiesTestRoot::databaseFile());
    if (entryGone) {
        // The line break ties the name to the start of a line, so a longer name ending in the same
        // letters does not match. The comment line at the top makes this work for the first entry
        // too.
        QVERIFY(!after.contains('\n' + user.toUtf8() + ':'));
        QVERIFY(after.contains("\nfrank:0x1:0x400\n"));
    } else {
        QCOMPARE(after, before);
    }
}

void tst_LocalCapabilitiesTasks::itemUpdatePatchesItsData_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<QString>("user");
    QTest::addColumn<qulonglong>("itemLinuxSet");
    QTest::newRow("patched") << false << "bob" << 0x3000ULL;
    // "paranoid": the base reads the item again instead.
    QTest::newRow("paranoid") << true << "bob" << 0x400ULL;
    // The colon makes the write fail, and an item must not show a set that was not stored.
    QTest::newRow("failed") << false << "b:ob" << 0x400ULL;
}

void tst_LocalCapabilitiesTasks::itemUpdatePatchesItsData()
{
    QFETCH(bool, paranoid);
    QFETCH(QString, user);
    QFETCH(qulonglong, itemLinuxSet);
    CapabilitiesTestRoot root;
    Tree tree(paranoid);
    LocalCapabilitiesUserElement *item = tree.addItem(capabilities(user, 0x400, 0x0));
    const CapabilitiesElementData data = capabilities(user, 0x3000, 0x1);
    perform(new LocalCapabilitiesUserUpdateTask(item, &data));
    QCOMPARE(capabilitiesOf(item)->linuxCapabilities(), itemLinuxSet);
    // The read is requested in the "paranoid" row and in no other, so patching and reading again
    // exclude each other.
    QCOMPARE(tree.requests.contains(Operation::ReadElement), paranoid);
}

void tst_LocalCapabilitiesTasks::nodeUpdateKeepsListInStep_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("listRead");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("titles"); // of the list afterwards
    QTest::addColumn<bool>("reread");        // the list was asked to read again
    QTest::addColumn<qulonglong>("itemSet"); // the user's item's Linux set (0: no item)

    QTest::newRow("listed user") << false << true << "bob" << QStringList{"alice", "bob"} << false << 0x3000ULL;
    QTest::newRow("user not listed yet") << false << true << "erin" << QStringList{"alice", "bob", "erin"} << false
                                         << 0x3000ULL;
    // A list that was never read is left alone: it neither gets an item nor is asked to read
    // again, even though the write succeeded.
    QTest::newRow("list never read") << false << false << "erin" << QStringList{"alice", "bob"} << false << 0x0ULL;
    // The titles lack "erin" because the re-read is only recorded; the request itself is what
    // counts here.
    QTest::newRow("paranoid") << true << true << "erin" << QStringList{"alice", "bob"} << true << 0x0ULL;
    QTest::newRow("paranoid, list never read")
        << true << false << "erin" << QStringList{"alice", "bob"} << false << 0x0ULL;
    QTest::newRow("write failed") << false << true << "er:in" << QStringList{"alice", "bob"} << false << 0x0ULL;
}

void tst_LocalCapabilitiesTasks::nodeUpdateKeepsListInStep()
{
    QFETCH(bool, paranoid);
    QFETCH(bool, listRead);
    QFETCH(QString, user);
    QFETCH(QStringList, titles);
    QFETCH(bool, reread);
    QFETCH(qulonglong, itemSet);
    CapabilitiesTestRoot root;
    Tree tree(paranoid);
    tree.addItem(capabilities("alice", 0x3000, 0x3));
    tree.addItem(capabilities("bob", 0x400, 0x0));
    // Set by hand, since the items were added without a read task and the after-run goes by this
    // mark, not by whether there are items.
    tree.list->setFetched(listRead);
    LocalUserCapabilitiesElement *node = tree.addUser(user);

    const CapabilitiesElementData data = capabilities(user, 0x3000, 0x1);
    perform(new LocalUserCapabilitiesUpdateTask(node, &data, tree.list));
    QCOMPARE(tree.titles(), titles);
    QCOMPARE(tree.requests.contains(Operation::ReadChildren), reread);
    if (itemSet) {
        // The titles were compared just before, so the position in the expected list is also that
        // of the child: "erin" is at 2, the third item.
        const auto *item
            = qobject_cast<LocalCapabilitiesUserElement *>(tree.list->childNodes().at(titles.indexOf(user)));
        QVERIFY(item);
        QCOMPARE(capabilitiesOf(item)->linuxCapabilities(), itemSet);
        QCOMPARE(capabilitiesOf(item)->velcorCapabilities(), 0x1ULL);
        // Matters for "erin", whose item was created by the after-run and not by addItem().
        QCOMPARE(item->module(), &tree.module);
    }
}

void tst_LocalCapabilitiesTasks::userRemovalKeepsListInStep_data()
{
    QTest::addColumn<bool>("fromUserNode"); // the console's user node, else the "Capabilities" node
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("listRead");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("reread");

    for (bool fromUserNode : {true, false}) {
        const char *node = fromUserNode ? "user node" : "capabilities node";
        QTest::addRow("%s: listed user", node)
            << fromUserNode << false << true << "alice" << QStringList{"frank", "a:b"} << false;
        QTest::addRow("%s: list never read", node)
            << fromUserNode << false << false << "alice" << QStringList{"alice", "frank", "a:b"} << false;
        QTest::addRow("%s: paranoid", node)
            << fromUserNode << true << true << "alice" << QStringList{"alice", "frank", "a:b"} << true;
        // "a:b" is in the list from the start, so this row shows that a listed user stays when the
        // removal is refused.
        QTest::addRow("%s: removal failed", node)
            << fromUserNode << false << true << "a:b" << QStringList{"alice", "frank", "a:b"} << false;
    }
}

void tst_LocalCapabilitiesTasks::userRemovalKeepsListInStep()
{
    QFETCH(bool, fromUserNode);
    QFETCH(bool, paranoid);
    QFETCH(bool, listRead);
    QFETCH(QString, user);
    QFETCH(QStringList, titles);
    QFETCH(bool, reread);
    CapabilitiesTestRoot root;
    Tree tree(paranoid);
    tree.addItem(capabilities("alice", 0x3000, 0x3));
    tree.addItem(capabilities("frank", 0x400, 0x1));
    tree.addItem(capabilities("a:b", 0, 0));
    tree.list->setFetched(listRead);
    LocalUserCapabilitiesElement *node = tree.addUser(user);
    // The task accepts either node. The cast is needed because the two branches have different
    // pointer types.
    Element *target = fromUserNode ? static_cast<Element *>(tree.users.back().get()) : node;

    perform(new LocalUserDeleteTask(target, tree.list));
    QCOMPARE(tree.titles(), titles);
    QCOMPARE(tree.requests.contains(Operation::ReadChildren), reread);
}

void tst_LocalCapabilitiesTasks::userNodeGoneBeforeTheAfterRun()
{
    // The console deletes the user node as soon as it has told the modules;
    // the list still loses the user.
    CapabilitiesTestRoot root;
    Tree tree;
    tree.addItem(capabilities("alice", 0x3000, 0x3));
    tree.addItem(capabilities("frank", 0x400, 0x1));
    tree.list->setFetched(true);
    tree.addUser("alice");
    // Does by hand what perform() does, because the node has to go between handing over the task
    // and waiting for it.
    TaskDescription done;
    QMetaObject::Connection connection
        = QObject::connect(TaskObserver::instance(), &TaskObserver::taskFinished,
                           [&done](const TaskDescription &finished) { done = finished; });
    TaskObserver::instance()->performTask(new LocalUserDeleteTask(tree.users.back().get(), tree.list));
    // Deletes the task's target while the task may still be under way. From here on the task and
    // its after-run can rely only on what they took from the node earlier, and on the list.
    tree.users.clear();
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    QObject::disconnect(connection);
    QCOMPARE(done.status, 2);
    QCOMPARE(tree.titles(), QStringList{"frank"});
    QVERIFY(!root.read(CapabilitiesTestRoot::databaseFile()).contains("\nalice:"));
}

void tst_LocalCapabilitiesTasks::itemRemoval_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("itemGone");
    QTest::addColumn<bool>("pageChanged"); // the item's page afterwards
    QTest::newRow("with an entry") << false << "alice" << true << false;
    // Nothing was stored for this user, but the task still succeeds, so the item goes all the
    // same.
    QTest::newRow("without an entry") << false << "dave" << true << false;
    // After a failure the item stays and the page keeps the pending change.
    QTest::newRow("failed") << false << "a:b" << false << true;
    // "paranoid": the page forgets its changes also after a failure.
    QTest::newRow("paranoid, failed") << true << "a:b" << false << false;
}

void tst_LocalCapabilitiesTasks::itemRemoval()
{
    QFETCH(bool, paranoid);
    QFETCH(QString, user);
    QFETCH(bool, itemGone);
    QFETCH(bool, pageChanged);
    CapabilitiesTestRoot root;
    Tree tree(paranoid);
    QPointer<Element> item = tree.addItem(capabilities(user, 0, 0));
    tree.addItem(capabilities("frank", 0x400, 0x1));
    tree.list->setFetched(true);
    auto *page = new LocalCapabilitiesUserElementWidget(&tree.module, &Module::isAdministratorHierarchy);
    tree.module.insertElementWidget(page);
    page->setCurrentElement(item);
    CapabilitiesElementData read = capabilities(user, 0, 0);
    // Gives the page the state it would have after a read, without running a task. This has to
    // come before the click, because a change is measured against the data read.
    page->afterSuccessfulRead(item, &read);
    page->personalCheckBox()->click();
    // Without this check, the rows expecting an unchanged page would also pass if the click had
    // done nothing.
    QVERIFY(page->isChanged());

    perform(new LocalCapabilitiesUserDeleteTask(item));
    QCOMPARE(page->isChanged(), pageChanged);
    // The item is removed by deferred deletion, which waiting for the task does not necessarily
    // carry out. Sending these events explicitly makes the QPointer and the titles show the final
    // state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(item.isNull(), itemGone);
    QCOMPARE(tree.titles().contains(user), !itemGone);
}

// The page and its check box are widgets, so the main function has to create a QApplication, which
// this macro does when Qt Widgets is in use. The moc file is included below because the class with
// Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_LocalCapabilitiesTasks)
#include "tst_localcapabilitiestasks.moc"
