// What the category and level tasks (and, for the list read, the integrity
// level tasks) share: failed list reads, the after-runs of the list read, the
// update and the create, with and without "paranoid". One table with a family
// column, so that a family cannot drift from the others unseen.

#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmaccategoriesreadtask.h"
#include "localmaccategorycreatetask.h"
#include "localmaccategoryelement.h"
#include "localmaccategoryupdatetask.h"
#include "localmacilevelelement.h"
#include "localmacilevelsreadtask.h"
#include "localmaclevelcreatetask.h"
#include "localmaclevelelement.h"
#include "localmaclevelsreadtask.h"
#include "localmaclevelupdatetask.h"

#include <QtTest>

#include <memory>

namespace {

// The values index the table in familyTasks, so a new family goes in at the same position in both.
// The data rows cast them to int because that is the type of the "family" column.
enum Family { Categories, Levels, ILevels };

// Gives every item class one signature, so that the address of each instantiation fits the same
// table field. The item is in no list yet; the tests append it themselves.
template<class Item> Element *makeItem(Module *module)
{
    return new Item(module, &Module::isAdministrator);
}

template<class Task> AbstractTask *makeListRead(Element *list)
{
    return new Task(list, nullptr);
}

// The static_cast is unchecked: the task must come from newListRead of the same table row, or the
// behaviour is undefined.
template<class Task> std::size_t itemCount(const AbstractTask *task)
{
    return static_cast<const Task *>(task)->items().size();
}

// Serves both updates and creates, since both constructors take an element and the wanted data.
// The tests pass the item itself to an update but the list to a create.
template<class Task> AbstractTask *makeChange(Element *element, const ElementData *data)
{
    return new Task(element, data);
}

// The classes of one family. The integrity levels are read only: they have
// no update and no create.
struct FamilyTasks
{
    // A pointer to a const getter of the tree, called as (tree.*tasks.list)(), so that one test
    // body can pick the list of its family.
    ContainerElement *(MacTestTree::*list)() const;
    Element *(*newItem)(Module *);
    AbstractTask *(*newListRead)(Element *);
    std::size_t (*listedItems)(const AbstractTask *);
    // This and newCreate are null for the integrity levels, and the tests call them without a
    // check. The update and create tables must therefore hold no ILevels row.
    AbstractTask *(*newUpdate)(Element *, const ElementData *);
    AbstractTask *(*newCreate)(Element *, const ElementData *);
};

const FamilyTasks &familyTasks(int family)
{
    // The rows stand in the order of Family: Categories is 0, Levels 1 and ILevels 2. The table is
    // static because a reference into it is returned.
    static const FamilyTasks families[] = {
        {&MacTestTree::categories, &makeItem<LocalMacCategoryElement>, &makeListRead<LocalMacCategoriesReadTask>,
         &itemCount<LocalMacCategoriesReadTask>, &makeChange<LocalMacCategoryUpdateTask>,
         &makeChange<LocalMacCategoryCreateTask>},
        {&MacTestTree::levels, &makeItem<LocalMacLevelElement>, &makeListRead<LocalMacLevelsReadTask>,
         &itemCount<LocalMacLevelsReadTask>, &makeChange<LocalMacLevelUpdateTask>,
         &makeChange<LocalMacLevelCreateTask>},
        {&MacTestTree::iLevels, &makeItem<LocalMacILevelElement>, &makeListRead<LocalMacILevelsReadTask>,
         &itemCount<LocalMacILevelsReadTask>, nullptr, nullptr},
    };
    // The index is not checked, so it has to be one of the Family values.
    return families[family];
}

// Both casts yield null on a mismatch, so the result is null for a null node, a node that is no
// Element, and an element with no data or data of another class.
const MacElementData *macDataOf(const TreeNode *node)
{
    const auto *element = qobject_cast<const Element *>(node);
    return element ? dynamic_cast<const MacElementData *>(element->elementData()) : nullptr;
}

// The requests that reach the module's base, as "type/code/flag".
class RequestLog
{
public:
    // The log records only what is requested after its construction, so it is made after the list
    // is filled and just before the task. The lambda captures this, and m_receiver as context ends
    // the connection when the log goes away.
    explicit RequestLog(Module *module)
    {
        QObject::connect(module, &Module::operationRequested, &m_receiver,
                         [this](ContextOperation *context, OperationType code, int flag) {
                             // A request without a context or element is still logged, with "?" as
                             // its type, so that it cannot slip past a comparison with an empty
                             // list.
                             const Element *element = context ? context->elementContext() : nullptr;
                             m_seen << QStringLiteral("%1/%2/%3")
                                           .arg(element ? element->elementType() : QStringLiteral("?"))
                                           .arg(code)
                                           .arg(flag);
                         });
    }
    QStringList seen() const { return m_seen; }

private:
    QObject m_receiver;
    QStringList m_seen;
};

} // namespace

class tst_LocalMacFamilyTasks : public QObject
{
    Q_OBJECT

private slots:
    void listFailures_data();
    void listFailures();
    void listAfterRunReplacesItems_data();
    void listAfterRunReplacesItems();
    void updateAfterRun_data();
    void updateAfterRun();
    void createAfterRunAppendsItem_data();
    void createAfterRunAppendsItem();
};

// Each row breaks files of the root and names the full message expected. The rows pair up between
// categories and levels; the integrity levels have none here.
void tst_LocalMacFamilyTasks::listFailures_data()
{
    QTest::addColumn<int>("family");
    // Files of the root replaced by a folder (unreadable), or removed.
    QTest::addColumn<QStringList>("unreadable");
    QTest::addColumn<QStringList>("missing");
    // For a database failure the message has two lines: the failed call, then the system's error
    // text.
    QTest::addColumn<QString>("message");

    // The users list comes first: with both broken, its message wins.
    QTest::newRow("categories: passwd") << int(Categories) << QStringList{"/etc/passwd", "/var/lib/velcor/cat"}
                                        << QStringList() << "Unable to read user list";
    QTest::newRow("categories: no passwd")
        << int(Categories) << QStringList() << QStringList{"/etc/passwd"} << "Unable to read user list";
    // Only the folder of the users' labels is broken here, yet the message is the one for the
    // users list: reading the labels counts as part of reading the users.
    QTest::newRow("categories: user labels")
        << int(Categories) << QStringList{"/var/lib/velcor/mac"} << QStringList() << "Unable to read user list";
    // The users can be read here, so the task gets as far as the database. "Is a directory"
    // follows from the folder that makeUnreadable puts in place of the file.
    QTest::newRow("categories: database") << int(Categories) << QStringList{"/var/lib/velcor/cat"} << QStringList()
                                          << "Internal error: opencatdb_r() == 0\nIs a directory";
    QTest::newRow("levels: passwd") << int(Levels) << QStringList{"/etc/passwd", "/var/lib/velcor/lev"} << QStringList()
                                    << "Unable to read user list";
    QTest::newRow("levels: no passwd") << int(Levels) << QStringList() << QStringList{"/etc/passwd"}
                                       << "Unable to read user list";
    QTest::newRow("levels: user labels") << int(Levels) << QStringList{"/var/lib/velcor/mac"} << QStringList()
                                         << "Unable to read user list";
    QTest::newRow("levels: database") << int(Levels) << QStringList{"/var/lib/velcor/lev"} << QStringList()
                                      << "Internal error: openlevdb_r() == 0\nIs a directory";
}

void tst_LocalMacFamilyTasks::listFailures()
{
    QFETCH(int, family);
    QFETCH(QStringList, unreadable);
    QFETCH(QStringList, missing);
    QFETCH(QString, message);
    const FamilyTasks &tasks = familyTasks(family);
    MacTaskRoot root;
    QVERIFY(root.isValid());
    for (const QString &file : unreadable)
        QVERIFY(root.makeUnreadable(file));
    for (const QString &file : missing)
        QVERIFY(root.remove(file));
    MacTestTree tree(MacTestTree::AdministeredLists);
    Element *list = (tree.*tasks.list)();
    // A marker item: no task here could produce the title "7" from a failed read, so finding it
    // alone at the end shows that nothing was removed or added.
    Element *old = tasks.newItem(tree.module());
    old->setTitle(QStringLiteral("7"));
    list->append(old);

    // The test owns the task and calls run and afterRun itself, because status, message and items
    // have to be looked at between the two steps.
    const std::unique_ptr<AbstractTask> task(tasks.newListRead(list));
    task->run();
    QCOMPARE(task->status(), TaskStatus::Failed);
    QCOMPARE(task->message(), message);
    // A failed read must not hand over a partial list.
    QCOMPARE(tasks.listedItems(task.get()), std::size_t(0));
    // A failed read leaves the items alone.
    task->afterRun();
    QCOMPARE(MacTestTree::titles(list), QStringList{"7"});
}

void tst_LocalMacFamilyTasks::listAfterRunReplacesItems_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("titles");
    // The last item's synonym and users.
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<QStringList>("users");

    // The titles are the values as text, not positions: the categories go from 2 straight to 5,
    // and the integrity levels hold only their lowest and highest value.
    const QStringList categories{"0", "1", "2", "5"};
    const QStringList levels{"0", "1", "2", "3"};
    const QStringList iLevels{"0", "63"};
    // Both modes expect the same items, so the mode is only a column: three families times two
    // modes make six rows.
    for (const bool paranoid : {false, true}) {
        const char *mode = paranoid ? "paranoid true" : "paranoid false";
        QTest::addRow("categories, %s", mode)
            << int(Categories) << paranoid << "Read MAC categories" << categories << "Research" << QStringList{"carol"};
        QTest::addRow("levels, %s", mode)
            << int(Levels) << paranoid << "Read MAC levels" << levels << "Secret" << QStringList{"alice"};
        QTest::addRow("integrity levels, %s", mode)
            << int(ILevels) << paranoid << "Read MIC levels" << iLevels << "High" << QStringList();
    }
}

void tst_LocalMacFamilyTasks::listAfterRunReplacesItems()
{
    QFETCH(int, family);
    QFETCH(bool, paranoid);
    QFETCH(QString, description);
    QFETCH(QStringList, titles);
    QFETCH(QString, synonym);
    QFETCH(QStringList, users);
    const FamilyTasks &tasks = familyTasks(family);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists, paranoid);
    Element *list = (tree.*tasks.list)();
    // QPointer turns null when its object is deleted, which lets the test see that the after-run
    // destroyed the old item and did not merely take it out of the list.
    QPointer<Element> old = tasks.newItem(tree.module());
    list->append(old.data());
    // The spy starts after the append, so signals from filling the list are not counted.
    QSignalSpy changed(list, &TreeNode::nodeDataChanged);

    const TaskDescription result = MacTestTree::perform(tasks.newListRead(list));
    QCOMPARE(result.status, TaskStatus::Done);
    QCOMPARE(result.description, description);
    QVERIFY2(old.isNull(), "the old item was not deleted");
    QCOMPARE(MacTestTree::titles(list), titles);
    // The comparison of titles above has already proved the list non-empty, which last() requires.
    const MacElementData *last = macDataOf(list->childNodes().last());
    QVERIFY(last);
    QCOMPARE(last->synonym(), synonym);
    QCOMPARE(last->users(), users);
    // After the read the list must count as loaded, or it would offer to fetch its items again.
    QVERIFY(!list->canFetchMore());
    // Only with "paranoid" true does the base refresh run as well.
    QCOMPARE(!changed.isEmpty(), paranoid);
}

// In each row "stored" is the synonym the item starts with, "synonym" the one asked for, and
// "shown" the one it must have after the after-run. Status 2 is done and 1 is failed.
void tst_LocalMacFamilyTasks::updateAfterRun_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("shown");

    QTest::newRow("category, done") << int(Categories) << false << 1 << "Finance"
                                    << "Accounts" << 2 << "Accounts";
    // "Research" is already the name of another category, so the update is refused and the item
    // keeps "Finance".
    QTest::newRow("category, failed") << int(Categories) << false << 1 << "Finance"
                                      << "Research" << 1 << "Finance";
    // The update succeeds, but the item still shows "Finance": in this mode the new name arrives
    // with the re-read that is requested, not with a patch.
    QTest::newRow("category, paranoid") << int(Categories) << true << 1 << "Finance"
                                        << "Accounts" << 2 << "Finance";
    QTest::newRow("level, done") << int(Levels) << false << 3 << "Secret"
                                 << "Top secret" << 2 << "Top secret";
    // "Restricted" belongs to level 1, so level 3 may not take it.
    QTest::newRow("level, failed") << int(Levels) << false << 3 << "Secret"
                                   << "Restricted" << 1 << "Secret";
    QTest::newRow("level, paranoid") << int(Levels) << true << 3 << "Secret"
                                     << "Top secret" << 2 << "Secret";
}

void tst_LocalMacFamilyTasks::updateAfterRun()
{
    QFETCH(int, family);
    QFETCH(bool, paranoid);
    QFETCH(int, value);
    QFETCH(QString, stored);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, shown);
    const FamilyTasks &tasks = familyTasks(family);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists, paranoid);
    Element *item = tasks.newItem(tree.module());
    item->setTitle(QString::number(value));
    // The item gets a heap copy of its own, since the temporary is gone at the end of the
    // statement.
    item->setElementData(MacTestTree::item(value, stored, {"alice"}).clone());
    Element *list = (tree.*tasks.list)();
    list->append(item);
    // The list is the root of its tree: it tells the views for every node.
    QSignalSpy changed(list, &TreeNode::nodeDataChanged);
    const RequestLog requested(tree.module());

    // The task receives a pointer to this local, which outlives the call of perform. The users
    // match the stored ones, so the users check below holds whether or not the item is patched.
    const MacElementData data = MacTestTree::item(value, synonym, {"alice"});
    QCOMPARE(MacTestTree::perform(tasks.newUpdate(item, &data)).status, status);
    QCOMPARE(macDataOf(item)->synonym(), shown);
    QCOMPARE(macDataOf(item)->users(), QStringList{"alice"});
    // Patched and shown when not paranoid; else the item is read again.
    const bool patched = !paranoid && status != 1;
    QCOMPARE(changed.size(), patched ? 1 : 0);
    if (patched)
        QCOMPARE(changed.first().at(0).value<TreeNode *>(), item);
    const QString itemType = item->elementType();
    // A paranoid update that went through must ask for exactly one operation, code 32 with flag 0
    // on the item itself. In the other cases nothing may be requested.
    QCOMPARE(requested.seen(), paranoid && status != 1 ? QStringList{itemType + "/32/0"} : QStringList());
}

// The list starts with the single item "0"; "titles" is what it must hold after the after-run.
// Only a create that is done and not paranoid adds the new value as a second title.
void tst_LocalMacFamilyTasks::createAfterRunAppendsItem_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("paranoid");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("category, done") << int(Categories) << false << 3 << "Legal" << 2 << QStringList{"0", "3"};
    QTest::newRow("category, failed") << int(Categories) << false << 3 << "Personnel" << 1 << QStringList{"0"};
    QTest::newRow("category, paranoid") << int(Categories) << true << 3 << "Legal" << 2 << QStringList{"0"};
    QTest::newRow("level, done") << int(Levels) << false << 7 << "Top" << 2 << QStringList{"0", "7"};
    // Value 7 is free, but the name "Secret" belongs to level 3, and the name alone is enough for
    // a refusal.
    QTest::newRow("level, failed") << int(Levels) << false << 7 << "Secret" << 1 << QStringList{"0"};
    QTest::newRow("level, paranoid") << int(Levels) << true << 7 << "Top" << 2 << QStringList{"0"};
}

void tst_LocalMacFamilyTasks::createAfterRunAppendsItem()
{
    QFETCH(int, family);
    QFETCH(bool, paranoid);
    QFETCH(int, value);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QStringList, titles);
    const FamilyTasks &tasks = familyTasks(family);
    // The stub installed below has to exit with 0: if the program is missing or fails, a level
    // create ends in status 3 and the rows expecting 2 would not pass.
    MacTaskRoot root;
    // The level tasks set the file-system labels up again after a change.
    QVERIFY(root.installProgram(QStringLiteral("/usr/sbin/qim-init-fs"), "#!/bin/sh\nexit 0\n"));
    MacTestTree tree(MacTestTree::AdministeredLists, paranoid);
    Element *list = (tree.*tasks.list)();
    // This item gets a title but no data. It shows that old items stay, and it provides the class
    // name to compare the new item with.
    Element *first = tasks.newItem(tree.module());
    first->setTitle(QStringLiteral("0"));
    list->append(first);
    QSignalSpy current(list, &TreeNode::setCurrentNodeRequested);
    const RequestLog requested(tree.module());

    const MacElementData data = MacTestTree::item(value, synonym);
    QCOMPARE(MacTestTree::perform(tasks.newCreate(list, &data)).status, status);
    QCOMPARE(MacTestTree::titles(list), titles);
    // Two titles mean that the item was appended. It must then be of the family's own class, carry
    // the data asked for, and be the one node the views are told to make current.
    if (titles.size() == 2) {
        TreeNode *added = list->childNodes().last();
        QCOMPARE(added->metaObject()->className(), first->metaObject()->className());
        QCOMPARE(macDataOf(added)->synonym(), synonym);
        QCOMPARE(macDataOf(added)->value(), value);
        QCOMPARE(current.size(), 1);
        QCOMPARE(current.first().at(0).value<TreeNode *>(), added);
    } else {
        // Without a new item the selection must not move, neither after a failure nor when a
        // re-read is still to come.
        QVERIFY(current.isEmpty());
    }
    // With "paranoid" the list is read again (flag 1) in place of the patch.
    QCOMPARE(requested.seen(), paranoid && status != 1 ? QStringList{list->elementType() + "/8/1"} : QStringList());
}

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included here, after
// the class, for its meta-object code to be built.
QTEST_MAIN(tst_LocalMacFamilyTasks)
#include "tst_localmacfamilytasks.moc"
