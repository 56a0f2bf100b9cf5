// The audit tasks against a temporary system root with a small audit
// database: list reads by kind, reads of one entry, changes and drops with
// their log records and outcomes, and the after-runs that keep the lists in
// step without reading again.

#include "audittestroot.h"
#include "audittesttree.h"

#include "localauditobjectdeletetask.h"
#include "localauditobjectreadtask.h"
#include "localauditobjectsreadtask.h"
#include "localauditobjectupdatetask.h"
#include "localobjectauditdeleteupdatetask.h"
#include "localobjectauditupdatetask.h"
#include "localobjectdeletetask.h"

#include "auditelementdata.h"
#include "mlog.h"
#include "vieweditelementwidget.h"

#include <velcor/aud.h>

#include <QTextCodec>
#include <QtTest>

#include <dlfcn.h>

#include <memory>

// Stands in front of the library's setaudent_r, so that a failing start of
// an iteration can be tested; every other call goes to the library.
static bool failSetaudent = false;

// Defined in the program with C linkage and the library's signature, so the dynamic linker finds
// this definition before the library's.
extern "C" int setaudent_r(auddb_t *h, int kind)
{
    using Next = int (*)(auddb_t *, int);
    // RTLD_NEXT searches behind the program itself; an ordinary lookup would find this function
    // again and recurse without end. The static variable keeps the result, so the search happens
    // once.
    static const Next next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "setaudent_r"));
    if (failSetaudent) {
        // The caller reads errno for its message: EIO is where "Input/output error" in
        // listReadFailures comes from.
        errno = EIO;
        return -1;
    }
    return next(h, kind);
}

namespace {

// Builds settings in one expression; they are valid unless the caller says otherwise, as
// listItemDrop does.
AuditElementData audit(const QString &name, quint64 success, quint64 failure, bool valid = true)
{
    AuditElementData data(name);
    data.setSuccessAudit(success);
    data.setFailAudit(failure);
    data.setValid(valid);
    return data;
}

// The log records as "<type> <success> <object> <text>", oldest first.
QStringList logRecords()
{
    QStringList result;
    for (const MLog::Record &record : MLog::instance()->records()) {
        // A stored change of alice's masks to 0x1 and 0x3 reads "0x63 1 alice u:open:open,create".
        // The type is printed in hexadecimal, and an empty object leaves two spaces in a row.
        result.append(QStringLiteral("0x%1 %2 %3 %4")
                          .arg(record.type, 0, 16)
                          .arg(record.success ? 1 : 0)
                          .arg(record.object, record.text));
    }
    return result;
}

// Null for a missing element, for one without data and for data of another class, so one check of
// the result covers all three.
const AuditElementData *auditData(const Element *element)
{
    return element ? dynamic_cast<const AuditElementData *>(element->elementData()) : nullptr;
}

// A page for the list items, to see the drop mark it unchanged.
class ItemPage : public ViewEditElementWidget
{
public:
    explicit ItemPage(Module *module)
        : ViewEditElementWidget(module, &Module::isAdministrator)
    {
        // The type has to be that of the user list's items, or the page would not belong to the
        // item that listItemDrop removes.
        setElementType(QStringLiteral("LocalAuditUser"));
    }
};

} // namespace

// Each test makes a temporary root with its own database and log, then a tree of nodes, and runs
// one or more audit tasks against them. Tests that call run() on a task they own look at its
// status, message, database and log. Tests that go through AuditTestTree::perform also see what
// the task does to the nodes after it ended. Breakages are set up on the root before the task
// runs, and each row states what must have changed and what must have stayed.
class tst_LocalAuditTasks : public QObject
{
    Q_OBJECT
private slots:
    void listReads_data();
    void listReads();
    void listReadDecodesNames_data();
    void listReadDecodesNames();
    void listReadFailures_data();
    void listReadFailures();
    void readOne_data();
    void readOne();
    void readOneAfterRun();
    void change_data();
    void change();
    void changeAfterRun_data();
    void changeAfterRun();
    void auditNodeChangeKeepsListInStep_data();
    void auditNodeChangeKeepsListInStep();
    void listItemDrop_data();
    void listItemDrop();
    void objectDrop_data();
    void objectDrop();
    void listStepDown_data();
    void listStepDown();
};

void tst_LocalAuditTasks::listReads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("items"); // "name success failure"
    // The order counts: frank comes before alice, so the list is not sorted by name.
    QTest::newRow("users") << int(AUD_KIND_USER) << "Read user list with personal audit settings"
                           << QStringList{"frank 0x1f 0x1f", "alice 0x5 0x7"};
    QTest::newRow("groups") << int(AUD_KIND_GROUP) << "Read group list with personal audit settings"
                            << QStringList{"auditors 0x3 0xff", "developers 0x0 0x1"};
}

void tst_LocalAuditTasks::listReads()
{
    QFETCH(int, kind);
    QFETCH(QString, description);
    QFETCH(QStringList, items);
    AuditTestRoot root;
    QVERIFY(root.isValid());
    AuditTestTree tree;
    ContainerElement *list = kind == AUD_KIND_USER ? tree.users : tree.groups;
    // This name is not among the expected ones, so the row shows that a read replaces the old
    // items instead of adding to them. The QPointer reveals the deletion.
    QPointer<Element> old = tree.addItem(list, QStringLiteral("gone"), 1, 1);

    AbstractTask *task = kind == AUD_KIND_USER ? static_cast<AbstractTask *>(new LocalAuditUsersReadTask(list))
                                               : new LocalAuditGroupsReadTask(list);
    // Checked before perform, which is handed the task; the test does not touch the pointer
    // afterwards and works with the returned description.
    QCOMPARE(task->description(), description);
    const TaskDescription result = AuditTestTree::perform(task);
    QCOMPARE(result.status, TaskStatus::Done);
    // Replaced items are deleted later through the event queue, so the queue is emptied before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);
    QStringList shown;
    for (const TreeNode *child : list->childNodes()) {
        const auto *item = qobject_cast<const Element *>(child);
        const AuditElementData *data = auditData(item);
        QVERIFY(data);
        QCOMPARE(item->operationType(),
                 kind == AUD_KIND_USER ? QStringLiteral("LocalAuditUser") : QStringLiteral("LocalAuditGroup"));
        QCOMPARE(data->name(), item->title());
        QVERIFY(data->isValid());
        shown.append(QStringLiteral("%1 0x%2 0x%3")
                         .arg(item->title())
                         .arg(data->successAudit(), 0, 16)
                         .arg(data->failAudit(), 0, 16));
    }
    QCOMPARE(shown, items);
    // After the read the list counts as complete, so a view has no reason to fetch it again.
    QVERIFY(!list->canFetchMore());
    // Reading writes no log records; only changes and removals do.
    QVERIFY(logRecords().isEmpty());
}

void tst_LocalAuditTasks::listReadDecodesNames_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QStringList>("titles");
    // The two bytes c3 bc are one character, U+00FC, in UTF-8, but two, U+00C3 and U+00BC, in
    // Latin-1. One database therefore gives two different titles, while the ASCII name stays the
    // same.
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QStringList{QStringLiteral("j\u00fcrgen"), "alice"};
    QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << QStringList{QStringLiteral("j\u00c3\u00bcrgen"), "alice"};
}

// The names of the list are decoded in the locale's encoding, ASCII or not.
void tst_LocalAuditTasks::listReadDecodesNames()
{
    QFETCH(QByteArray, codec);
    QFETCH(QStringList, titles);
    AuditTestRoot root;
    QVERIFY(root.isValid());
    QVERIFY(root.write(QStringLiteral("/var/lib/velcor/aud"), "user:j\xc3\xbcrgen:0x1:0x2\nuser:alice:0x3:0x4\n"));
    // The locale's codec is global to the program. It is put back before the first check on the
    // result, because a failing check returns at once and would leave the changed codec to the
    // tests that follow.
    QTextCodec *const previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    AuditTestTree tree;
    const TaskDescription result = AuditTestTree::perform(new LocalAuditUsersReadTask(tree.users));
    QTextCodec::setCodecForLocale(previous);
    QCOMPARE(result.status, TaskStatus::Done);
    QStringList shown;
    for (const TreeNode *child : tree.users->childNodes())
        shown.append(qobject_cast<const Element *>(child)->title());
    QCOMPARE(shown, titles);
}

void tst_LocalAuditTasks::listReadFailures_data()
{
    QTest::addColumn<bool>("failSet");
    QTest::addColumn<QString>("message");
    // A message is the failing call on the first line and the system's text for its error on the
    // second. Both are compared literally, so they change together with the tasks.
    QTest::newRow("open") << false << "Internal errror: openauddb_r() == 0\nIs a directory";
    QTest::newRow("iteration") << true << "Internal errror: setaudent_r() < 0\nInput/output error";
}

void tst_LocalAuditTasks::listReadFailures()
{
    QFETCH(bool, failSet);
    QFETCH(QString, message);
    AuditTestRoot root;
    if (!failSet)
        QVERIFY(root.makeUnusable(AuditTestRoot::databaseFile()));
    AuditTestTree tree;
    // An item that is not in the database: if the failing read cleared or refilled the list, this
    // title would be gone.
    tree.addItem(tree.users, QStringLiteral("kept"), 1, 1);
    // Switched on for this one task and off again before any check can return early; otherwise
    // later list reads would fail too.
    failSetaudent = failSet;
    const TaskDescription result = AuditTestTree::perform(new LocalAuditUsersReadTask(tree.users));
    failSetaudent = false;
    QCOMPARE(result.status, TaskStatus::Failed);
    QCOMPARE(result.message, message);
    // A failed read leaves the list as it was.
    QCOMPARE(AuditTestTree::titles(tree.users), QStringList{"kept"});
}

void tst_LocalAuditTasks::readOne_data()
{
    QTest::addColumn<QString>("task");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("emptyDatabase");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint64>("success");
    QTest::addColumn<quint64>("failure");
    QTest::addColumn<bool>("valid");

    // The node's title is "Audit", but the default settings are stored and read under the name
    // "root".
    QTest::newRow("default") << "default"
                             << "Audit" << false << "root" << quint64(0x100) << quint64(0x3) << true;
    // Without an entry the default settings keep the initial values.
    QTest::newRow("no default entry") << "default"
                                      << "Audit" << true << "root" << quint64(0) << quint64(0) << true;
    QTest::newRow("user") << "user"
                          << "alice" << false << "alice" << quint64(0x5) << quint64(0x7) << true;
    // A missing entry is no error: the task ends as done, with both masks zero and the data marked
    // not valid. This differs from the default settings, which stay valid without an entry.
    QTest::newRow("user without entry") << "user"
                                        << "bob" << false << "bob" << quint64(0) << quint64(0) << false;
    // A user name is no group name.
    QTest::newRow("group named like a user") << "group"
                                             << "alice" << false << "alice" << quint64(0) << quint64(0) << false;
    QTest::newRow("group") << "group"
                           << "auditors" << false << "auditors" << quint64(0x3) << quint64(0xff) << true;
    // Cut at the NUL, the name would be "alice" and the read would bring 0x5 and 0x7. Zero masks
    // and data that is not valid show that the entry of the shorter name is not used.
    QTest::newRow("name with NUL") << "user" << QStringLiteral("alice") + QChar(0) + "x" << false
                                   << QStringLiteral("alice") + QChar(0) + "x" << quint64(0) << quint64(0) << false;
}

// Calls run() on a task it owns, so the data that was read can be inspected directly. What a
// finished read does to the nodes is left to readOneAfterRun.
void tst_LocalAuditTasks::readOne()
{
    QFETCH(QString, task);
    QFETCH(QString, title);
    QFETCH(bool, emptyDatabase);
    AuditTestRoot root;
    if (emptyDatabase)
        QVERIFY(root.write(AuditTestRoot::databaseFile(), QByteArray()));
    AuditTestTree tree;
    // The same node serves the user and the group task: the kind of entry comes from the task's
    // class, not from the node's type. The default task ignores it and gets the tree's default
    // node.
    OrdinaryElement *node = tree.objectNode(QStringLiteral("LocalAuditUser"), title);
    std::unique_ptr<LocalAuditObjectReadTask> read;
    if (task == QLatin1String("default"))
        read = std::make_unique<LocalAuditDefaultReadTask>(tree.defaultNode);
    else if (task == QLatin1String("user"))
        read = std::make_unique<LocalAuditUserReadTask>(node);
    else
        read = std::make_unique<LocalAuditGroupReadTask>(node);
    read->run();
    QCOMPARE(read->status(), TaskStatus::Done);
    const auto *data = dynamic_cast<const AuditElementData *>(read->data());
    QVERIFY(data);
    QTEST(data->name(), "name");
    QTEST(data->successAudit(), "success");
    QTEST(data->failAudit(), "failure");
    QTEST(data->isValid(), "valid");
}

// Runs several reads on one tree, each building on the state the last one left: the default node
// first, then a list item whose entry disappears, then an "Audit" node, and last a read that
// fails.
void tst_LocalAuditTasks::readOneAfterRun()
{
    AuditTestRoot root;
    AuditTestTree tree;
    QVERIFY(!tree.defaultNode->elementData());
    QCOMPARE(AuditTestTree::perform(new LocalAuditDefaultReadTask(tree.defaultNode)).status, TaskStatus::Done);
    // The default node gets data of its own for the other pages.
    const AuditElementData *defaults = auditData(tree.defaultNode);
    QVERIFY(defaults);
    QCOMPARE(defaults->successAudit(), quint64(0x100));

    // A list item's data follows the read, also when the entry went.
    Element *item = tree.addItem(tree.users, QStringLiteral("alice"), 0xff, 0xff);
    QCOMPARE(AuditTestTree::perform(new LocalAuditUserReadTask(item)).status, TaskStatus::Done);
    QCOMPARE(auditData(item)->successAudit(), quint64(0x5));
    // Only the default entry is left now. Reading alice again still ends as done, and her item
    // stays in the list with data marked not valid.
    QVERIFY(root.write(AuditTestRoot::databaseFile(), "default:root:0x0:0x0\n"));
    QCOMPARE(AuditTestTree::perform(new LocalAuditUserReadTask(item)).status, TaskStatus::Done);
    QVERIFY(!auditData(item)->isValid());

    // An "Audit" node holds no data: the read goes only to its page.
    QCOMPARE(AuditTestTree::perform(new LocalAuditUserReadTask(tree.userAudit)).status, TaskStatus::Done);
    QVERIFY(!tree.userAudit->elementData());

    // A failed read changes nothing.
    QVERIFY(root.makeUnusable(AuditTestRoot::databaseFile()));
    const TaskDescription failed = AuditTestTree::perform(new LocalAuditDefaultReadTask(tree.defaultNode));
    QCOMPARE(failed.status, TaskStatus::Failed);
    QCOMPARE(failed.message, QStringLiteral("Internal errror: openauddb_r() == 0\nIs a directory"));
    // Still the value of the first read. The database was rewritten with 0x0 for the defaults in
    // between, so the failed read has neither cleared nor refreshed the node.
    QCOMPARE(auditData(tree.defaultNode)->successAudit(), quint64(0x100));
}

// In the rows status 2 is a change stored and logged, 3 a change stored but not logged, and 1 a
// change that was not made. The title names the node and the name column the data, so that rows
// can let the two differ.
void tst_LocalAuditTasks::change_data()
{
    QTest::addColumn<QString>("task");  // default, user, group, userAudit
    QTest::addColumn<QString>("title"); // the node's title
    QTest::addColumn<QString>("name");  // the data's name
    QTest::addColumn<quint64>("success");
    QTest::addColumn<QString>("breakage"); // "", put, log, both, nodata
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("record");
    // The leading and trailing line breaks make the match cover one whole line, so a longer name
    // or mask cannot pass by accident.
    QTest::addColumn<QByteArray>("line"); // expected in the database afterwards

    const QString putFailed = QStringLiteral("Internal errror: putaudent_r() != 0\nIs a directory");
    // The data's name is ignored and the entry is written for "root". In the record 0x101 becomes
    // "open,exec" and the failure mask 0x3 "open,create"; "o:" marks the defaults, as "u:" and
    // "g:" mark users and groups.
    QTest::newRow("default") << "default"
                             << "Audit"
                             << "anything" << quint64(0x101) << "" << 2 << ""
                             << "0x63 1 root o:open,exec:open,create" << QByteArray("\ndefault:root:0x101:0x3\n");
    QTest::newRow("user item") << "user"
                               << "alice"
                               << "alice" << quint64(0x1) << "" << 2 << ""
                               << "0x63 1 alice u:open:open,create" << QByteArray("\nuser:alice:0x1:0x3\n");
    QTest::newRow("group item") << "group"
                                << "auditors"
                                << "auditors" << quint64(0x2) << "" << 2 << ""
                                << "0x63 1 auditors g:create:open,create" << QByteArray("\ngroup:auditors:0x2:0x3\n");
    // bob has no entry before, so the same call that changes an entry also creates one.
    QTest::newRow("new user from its node") << "userAudit"
                                            << "bob"
                                            << "bob" << quint64(0x1) << "" << 2 << ""
                                            << "0x63 1 bob u:open:open,create" << QByteArray("\nuser:bob:0x1:0x3\n");
    // The node names the entry: data naming another object cannot reach it.
    QTest::newRow("data names another user")
        << "user"
        << "alice"
        << "frank" << quint64(0x1) << "" << 2 << ""
        << "0x63 1 alice u:open:open,create" << QByteArray("\nuser:frank:0x1f:0x1f\n");
    // Only 32 bits are stored; the log tells what was asked.
    QTest::newRow("bits above 31") << "user"
                                   << "alice"
                                   << "alice" << quint64(0x700000001ULL) << "" << 2 << ""
                                   << "0x63 1 alice u:open,0x700000000:open,create"
                                   << QByteArray("\nuser:alice:0x1:0x3\n");
    // The database is written before the log, and a log failure does not undo the change: the new
    // line is there, the record is missing, and the status is 3 instead of 1.
    QTest::newRow("log fails") << "user"
                               << "alice"
                               << "alice" << quint64(0x1) << "log" << 3 << "Failed to add audit record"
                               << "" << QByteArray("\nuser:alice:0x1:0x3\n");
    // A failed change is recorded too, with 0 for its success and the masks that were asked for.
    // The stored line keeps its old masks 0x5 and 0x7.
    QTest::newRow("put fails") << "user"
                               << "alice"
                               << "alice" << quint64(0x1) << "put" << 1 << putFailed
                               << "0x63 0 alice u:open:open,create" << QByteArray("\nuser:alice:0x5:0x7\n");
    // The two messages are joined by a line break, and the failed change decides the status: 1,
    // not 3.
    QTest::newRow("put and log fail") << "user"
                                      << "alice"
                                      << "alice" << quint64(0x1) << "both" << 1
                                      << putFailed + "\nFailed to add audit record"
                                      << "" << QByteArray("\nuser:alice:0x5:0x7\n");
    // The colon separates the fields of a database line, so a name containing one is refused as an
    // invalid argument. The attempt is still logged.
    QTest::newRow("name the database refuses")
        << "user"
        << "al:ice"
        << "al:ice" << quint64(0x1) << "" << 1 << "Internal errror: putaudent_r() != 0\nInvalid argument"
        << "0x63 0 al:ice u:open:open,create" << QByteArray("\nuser:alice:0x5:0x7\n");
    QTest::newRow("empty name") << "user"
                                << ""
                                << "" << quint64(0x1) << "" << 1
                                << "Internal errror: putaudent_r() != 0\nInvalid argument"
                                << "0x63 0  u:open:open,create" << QByteArray("\nuser:alice:0x5:0x7\n");
    // Without data the task stops before it reaches the database or the log, so there is no
    // record, not even of a failure.
    QTest::newRow("no data") << "user"
                             << "alice"
                             << "alice" << quint64(0) << "nodata" << 1 << "Internal errror: undefined target"
                             << "" << QByteArray("\nuser:alice:0x5:0x7\n");
}

// Runs the update on its own, with no list or node checks, and then compares four things: status,
// message, the complete log and one line of the database.
void tst_LocalAuditTasks::change()
{
    QFETCH(QString, task);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(quint64, success);
    QFETCH(QString, breakage);
    AuditTestRoot root;
    // "both" sets off this breakage and the next one. They come before the task is made, so the
    // task meets the broken root from its start.
    if (breakage == QLatin1String("put") || breakage == QLatin1String("both"))
        QVERIFY(root.breakDatabaseWrites());
    if (breakage == QLatin1String("log") || breakage == QLatin1String("both"))
        QVERIFY(root.breakLog());
    AuditTestTree tree;
    // The failure mask is 0x3 in every row, which is why each record ends in "open,create" and
    // each stored change in ":0x3".
    const AuditElementData data = audit(name, success, 0x3);
    const ElementData *given = breakage == QLatin1String("nodata") ? nullptr : &data;
    std::unique_ptr<AbstractTask> update;
    if (task == QLatin1String("default")) {
        update = std::make_unique<LocalAuditDefaultUpdateTask>(tree.defaultNode, given);
        QCOMPARE(update->description(), QStringLiteral("Update default audit settings"));
    } else if (task == QLatin1String("userAudit")) {
        Element *node = tree.objectNode(QStringLiteral("LocalUserAudit"), title);
        update = std::make_unique<LocalUserAuditUpdateTask>(node, given, tree.users);
        QCOMPARE(update->description(), QStringLiteral("Update user audit settings"));
    } else {
        // The item starts with empty masks, so what is written and logged can only come from the
        // given data.
        Element *item = tree.addItem(task == QLatin1String("user") ? tree.users : tree.groups, title, 0, 0);
        if (task == QLatin1String("user"))
            update = std::make_unique<LocalAuditUserUpdateTask>(item, given);
        else
            update = std::make_unique<LocalAuditGroupUpdateTask>(item, given);
    }
    update->run();
    QTEST(update->status(), "status");
    QTEST(update->message(), "message");
    QFETCH(QString, record);
    // An empty cell means that no record may exist, not a record with empty text; any extra record
    // fails the comparison as well.
    QCOMPARE(logRecords(), record.isEmpty() ? QStringList() : QStringList{record});
    QFETCH(QByteArray, line);
    const QByteArray stored = root.read(AuditTestRoot::databaseFile());
    QVERIFY2(stored.contains(line), stored.constData());
}

void tst_LocalAuditTasks::changeAfterRun_data()
{
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<quint64>("shown");
    // The item starts with 0x5 and the change writes 0x1, so the value shown tells whether the
    // item was patched after the task.
    QTest::newRow("patched") << false << false << quint64(0x1);
    // With "paranoid" the old 0x5 stays for the moment: the task asks for a new read instead of
    // trusting the data it has just written.
    QTest::newRow("paranoid leaves it to the read") << true << false << quint64(0x5);
    QTest::newRow("failed") << false << true << quint64(0x5);
}

void tst_LocalAuditTasks::changeAfterRun()
{
    QFETCH(bool, paranoid);
    QFETCH(bool, failing);
    QFETCH(quint64, shown);
    AuditTestRoot root;
    if (failing)
        QVERIFY(root.breakDatabaseWrites());
    AuditTestTree tree(paranoid);
    Element *item = tree.addItem(tree.users, QStringLiteral("alice"), 0x5, 0x7);
    const AuditElementData data = audit(QStringLiteral("alice"), 0x1, 0x3);
    AuditTestTree::perform(new LocalAuditUserUpdateTask(item, &data));
    QCOMPARE(auditData(item)->successAudit(), shown);
    // With "paranoid" the base reads the item again.
    QCOMPARE(tree.requests.contains(QStringLiteral("LocalAuditUser 32 0")), paranoid && !failing);
}

// A change made from a user's "Audit" node has to show up in the separate list of users too. The
// rows go through the conditions for patching that list: it was read before, "paranoid" is off and
// the change succeeded.
void tst_LocalAuditTasks::auditNodeChangeKeepsListInStep_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("listRead");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("request");

    QTest::newRow("row updated") << "alice" << true << false << false << QStringList{"frank", "alice"} << "";
    // A user without a row is added at the end, while a known user's row keeps its place in the
    // row above.
    QTest::newRow("row added") << "bob" << true << false << false << QStringList{"frank", "alice", "bob"} << "";
    // A list that was never read is left alone, so bob does not appear in it; its first read will
    // bring him from the database.
    QTest::newRow("list never read") << "bob" << false << false << false << QStringList{"frank", "alice"} << "";
    QTest::newRow("paranoid reads the list")
        << "bob" << true << true << false << QStringList{"frank", "alice"} << "LocalAuditUsers 8 0";
    QTest::newRow("failed change") << "bob" << true << false << true << QStringList{"frank", "alice"} << "";
}

void tst_LocalAuditTasks::auditNodeChangeKeepsListInStep()
{
    QFETCH(QString, user);
    QFETCH(bool, listRead);
    QFETCH(bool, paranoid);
    QFETCH(bool, failing);
    AuditTestRoot root;
    if (failing)
        QVERIFY(root.breakDatabaseWrites());
    AuditTestTree tree(paranoid);
    tree.addItem(tree.users, QStringLiteral("frank"), 0x1f, 0x1f);
    Element *alice = tree.addItem(tree.users, QStringLiteral("alice"), 0x5, 0x7);
    // Both rows are put in whether or not the list counts as read, so the titles also show when it
    // was left untouched.
    tree.users->setFetched(listRead);
    Element *node
        = user == QLatin1String("alice") ? tree.userAudit : tree.objectNode(QStringLiteral("LocalUserAudit"), user);
    // Listens at the root, where changes of nodes anywhere in the tree are announced, and has to
    // exist before the task runs.
    QSignalSpy changed(node->rootNode(), &TreeNode::nodeDataChanged);
    const AuditElementData data = audit(user, 0x1, 0x2);
    AuditTestTree::perform(new LocalUserAuditUpdateTask(node, &data, tree.users));

    QTEST(AuditTestTree::titles(tree.users), "titles");
    QFETCH(QString, request);
    QCOMPARE(tree.requests.contains("LocalAuditUsers 8 0"), !request.isEmpty());
    const bool patched = listRead && !paranoid && !failing;
    // The last row, where an added user ends up. value() gives null for an empty list instead of
    // reading outside it.
    const Element *row = qobject_cast<Element *>(tree.users->childNodes().value(tree.users->childNodes().size() - 1));
    if (user == QLatin1String("alice")) {
        QCOMPARE(auditData(alice)->successAudit(), patched ? quint64(0x1) : quint64(0x5));
    } else if (patched) {
        QCOMPARE(row->operationType(), QStringLiteral("LocalAuditUser"));
        // The success mask is 0x1 and the failure mask 0x2, so mixing the two up would be noticed
        // here.
        QCOMPARE(auditData(row)->failAudit(), quint64(0x2));
    }
    // Other nodes, such as the patched row, may announce changes as well, so the whole recording
    // is searched for the "Audit" node. It must be there exactly when the list was patched.
    bool nodeAnnounced = false;
    for (const QList<QVariant> &arguments : qAsConst(changed))
        nodeAnnounced = nodeAnnounced || arguments.at(0).value<TreeNode *>() == node;
    QCOMPARE(nodeAnnounced, patched);
}

void tst_LocalAuditTasks::listItemDrop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<bool>("itemGone");

    // The removal is logged as "u:default", since the user falls back to the default settings.
    QTest::newRow("dropped") << "alice" << true << 2 << "" << QStringList{"0x63 1 alice u:default"} << true;
    // This path has no special case for an entry that is already gone.
    QTest::newRow("entry already gone") << "bob" << true << 1
                                        << "Internal errror: rmaudtype_r() != 0\nNo such file or directory"
                                        << QStringList{"0x63 0 bob u:default"} << false;
    // Fails before the database is touched: no record is written, and the item and its entry both
    // stay.
    QTest::newRow("page sent no data") << "alice" << false << 1 << "Internal errror: undefined target" << QStringList()
                                       << false;
}

void tst_LocalAuditTasks::listItemDrop()
{
    QFETCH(QString, name);
    QFETCH(bool, withData);
    AuditTestRoot root;
    AuditTestTree tree;
    // The page is registered with the module so that the drop can reach it and clear its unsaved
    // change.
    ItemPage page(&tree.module);
    tree.module.insertElementWidget(&page);
    QPointer<Element> item = tree.addItem(tree.users, name, 0x5, 0x7);
    page.setCurrentElement(item);
    page.changeContent();
    // Makes sure the page really has an unsaved change; without that the later check for a page
    // marked unchanged would prove nothing.
    QVERIFY(page.isChanged());
    const AuditElementData data = audit(name, 0, 0, false);
    LocalAuditUserDeleteTask *task = new LocalAuditUserDeleteTask(item, withData ? &data : nullptr);
    QCOMPARE(task->description(), QStringLiteral("Remove user audit settings"));
    const TaskDescription result = AuditTestTree::perform(task);
    QTEST(result.status, "status");
    QTEST(result.message, "message");
    QTEST(logRecords(), "records");
    QFETCH(bool, itemGone);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The item disappears only after a successful drop, and with it the page's change. In the
    // failing rows both stay, so the user's input is not lost.
    QCOMPARE(!item, itemGone);
    QCOMPARE(page.isChanged(), !itemGone);
    // For the bob row this says that alice's entry was not removed in place of his.
    QCOMPARE(root.read(AuditTestRoot::databaseFile()).contains("user:alice:"), !itemGone);
}

// Compares removals started by a deleted user or group with the one from an "Audit" node. In the
// data, an empty last column means that no line is expected to have gone.
void tst_LocalAuditTasks::objectDrop_data()
{
    QTest::addColumn<QString>("task"); // userRemoved, groupRemoved, userAudit
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QByteArray>("gone"); // the line that must be gone, empty for none

    const QString rmFailed = QStringLiteral("Internal errror: rmaudtype_r() != 0\nIs a directory");
    QTest::newRow("user with an entry") << "userRemoved"
                                        << "alice"
                                        << "" << 2 << "" << QStringList{"0x63 1 alice u:default"}
                                        << QByteArray("user:alice:");
    // Nothing to drop: done, and no record.
    QTest::newRow("user without an entry") << "userRemoved"
                                           << "bob"
                                           << "" << 2 << "" << QStringList() << QByteArray();
    // The group task removes a group's entry and logs it with "g:", where the user tasks write
    // "u:".
    QTest::newRow("group with an entry") << "groupRemoved"
                                         << "auditors"
                                         << "" << 2 << "" << QStringList{"0x63 1 auditors g:default"}
                                         << QByteArray("group:auditors:");
    QTest::newRow("from the Audit node") << "userAudit"
                                         << "alice"
                                         << "" << 2 << "" << QStringList{"0x63 1 alice u:default"}
                                         << QByteArray("user:alice:");
    QTest::newRow("remove fails") << "userRemoved"
                                  << "alice"
                                  << "rm" << 1 << rmFailed << QStringList{"0x63 0 alice u:default"} << QByteArray();
    // The entry is already removed when the log fails, so the line is gone although the status is
    // 3 and no record exists.
    QTest::newRow("log fails") << "userAudit"
                               << "alice"
                               << "log" << 3 << "Failed to add audit record" << QStringList()
                               << QByteArray("user:alice:");
    // bob has no entry, which would count as done. When the database cannot be opened, though, the
    // task cannot know that, so it fails and records the failure.
    QTest::newRow("open fails") << "userRemoved"
                                << "bob"
                                << "open" << 1 << "Internal errror: openauddb_r() == 0\nIs a directory"
                                << QStringList{"0x63 0 bob u:default"} << QByteArray();
}

void tst_LocalAuditTasks::objectDrop()
{
    QFETCH(QString, task);
    QFETCH(QString, name);
    QFETCH(QString, breakage);
    AuditTestRoot root;
    if (breakage == QLatin1String("rm"))
        QVERIFY(root.breakDatabaseWrites());
    if (breakage == QLatin1String("log"))
        QVERIFY(root.breakLog());
    if (breakage == QLatin1String("open"))
        QVERIFY(root.makeUnusable(AuditTestRoot::databaseFile()));
    AuditTestTree tree;
    std::unique_ptr<AbstractTask> drop;
    if (task == QLatin1String("userRemoved"))
        drop = std::make_unique<LocalUserDeleteTask>(tree.objectNode(QStringLiteral("LocalUser"), name), tree.users);
    else if (task == QLatin1String("groupRemoved"))
        drop = std::make_unique<LocalGroupDeleteTask>(tree.objectNode(QStringLiteral("LocalGroup"), name), tree.groups);
    else
        drop = std::make_unique<LocalUserAuditDeleteUpdateTask>(tree.objectNode(QStringLiteral("LocalUserAudit"), name),
                                                                tree.users);
    QCOMPARE(drop->description(), task == QLatin1String("groupRemoved") ? QStringLiteral("Remove group audit settings")
                                                                        : QStringLiteral("Remove user audit settings"));
    drop->run();
    QTEST(drop->status(), "status");
    QTEST(drop->message(), "message");
    QTEST(logRecords(), "records");
    QFETCH(QByteArray, gone);
    if (!gone.isEmpty())
        QVERIFY(!root.read(AuditTestRoot::databaseFile()).contains(gone));
    // The removal must hit one entry only: frank's line is still there after a successful drop and
    // after one that could not write.
    if (breakage.isEmpty() || breakage == QLatin1String("rm"))
        QVERIFY(root.read(AuditTestRoot::databaseFile()).contains("user:frank:0x1f:0x1f\n"));
}

// The counterpart of auditNodeChangeKeepsListInStep for removals: the user's row leaves the list
// without a new read if the list was read, "paranoid" is off and the removal succeeded.
void tst_LocalAuditTasks::listStepDown_data()
{
    QTest::addColumn<QString>("task"); // userRemoved, userAudit
    QTest::addColumn<bool>("listRead");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<bool>("failing");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("listReadAgain");

    QTest::newRow("user removed") << "userRemoved" << true << false << false << QStringList{"frank"} << false;
    // The console deletes the user's node before the task ends.
    QTest::newRow("user node gone first") << "nodeGone" << true << false << false << QStringList{"frank"} << false;
    QTest::newRow("dropped from the node") << "userAudit" << true << false << false << QStringList{"frank"} << false;
    // The list is not touched before its first read, so alice's row stays although her entry is
    // gone from the database.
    QTest::newRow("list never read") << "userRemoved" << false << false << false << QStringList{"frank", "alice"}
                                     << false;
    // The row stays and the list is requested again; that read is what would take alice out.
    QTest::newRow("paranoid") << "userAudit" << true << true << false << QStringList{"frank", "alice"} << true;
    QTest::newRow("failed") << "userRemoved" << true << false << true << QStringList{"frank", "alice"} << false;
}

void tst_LocalAuditTasks::listStepDown()
{
    QFETCH(QString, task);
    QFETCH(bool, listRead);
    QFETCH(bool, paranoid);
    QFETCH(bool, failing);
    AuditTestRoot root;
    if (failing)
        QVERIFY(root.breakDatabaseWrites());
    AuditTestTree tree(paranoid);
    tree.addItem(tree.users, QStringLiteral("frank"), 0x1f, 0x1f);
    tree.addItem(tree.users, QStringLiteral("alice"), 0x5, 0x7);
    tree.users->setFetched(listRead);
    if (task == QLatin1String("userRemoved")) {
        AuditTestTree::perform(new LocalUserDeleteTask(tree.userNode, tree.users));
    } else if (task == QLatin1String("nodeGone")) {
        // The node is deleted between making the task and running it. The task must therefore have
        // taken the name when it was made and must not follow the node's pointer later.
        OrdinaryElement *removed = tree.objectNode(QStringLiteral("LocalUser"), QStringLiteral("alice"));
        auto *drop = new LocalUserDeleteTask(removed, tree.users);
        delete removed;
        AuditTestTree::perform(drop);
    } else {
        AuditTestTree::perform(new LocalUserAuditDeleteUpdateTask(tree.userAudit, tree.users));
    }
    // Delivers pending deletions before the titles are compared, so a row that is only scheduled
    // for deletion cannot blur the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTEST(AuditTestTree::titles(tree.users), "titles");
    QTEST(tree.requests.contains(QStringLiteral("LocalAuditUsers 8 0")), "listReadAgain");
    // The console's user node is the console's: it stays.
    QCOMPARE(tree.userNode->childNodes().size(), 1);
}

QTEST_MAIN(tst_LocalAuditTasks)
#include "tst_localaudittasks.moc"
