// The tree models under change: nodes removed, inserted, renamed and whole
// lists re-read while the window's filter holds text, with a view expanded
// over them as the window's tree is, and Qt's model tester checking every
// signal. Each model the window and the list pages put over the tree is
// tried: the tree itself, a container's list (its children as the top rows),
// and the window's filter over each.

#include "module.h"
#include "ordinaryelement.h"
#include "treefiltermodel.h"
#include "treenodemodel.h"

#include <QAbstractItemModelTester>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

class Item : public OrdinaryElement
{
public:
    Item(Module *module, const QString &title)
        : OrdinaryElement(module, Module::isAdministrator)
    {
        setTitle(title);
        setObjectName(title);
    }
};

// The titles shown under parent, depth first, as "parent/child".
QStringList shown(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex(),
                  const QString &prefix = QString())
{
    // Rows are taken through rowCount and index, not from the nodes, so this lists what the model
    // claims to hold. A row comes before its children, and the children carry its title: "users"
    // is followed by "users/bob". Two models over the same nodes can thus be compared as string
    // lists.
    QStringList titles;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        const QString title = prefix + index.data().toString();
        titles << title << shown(model, index, title + QLatin1Char('/'));
    }
    return titles;
}

} // namespace

class tst_TreeFilterModel : public QObject
{
    Q_OBJECT
private slots:
    void changesUnderTheFilter_data();
    void changesUnderTheFilter();
    void filterChangesKeepTheModelSound();
    void aPageOfANodeThatGoesEmpties_data();
    void aPageOfANodeThatGoesEmpties();
    void aModelSetUpDuringAChangeStaysSound_data();
    void aModelSetUpDuringAChangeStaysSound();

private:
    // A tree as the console's: a root, a users list whose users each have a
    // child node, and a groups list. Module-owned nodes are the fixed ones.
    struct Tree
    {
        // Declared before the root and so destroyed after it: the nodes under the root still have
        // their module while they go.
        Module module{QStringLiteral("TestModule"), nullptr};
        std::unique_ptr<Item> root;
        Item *users = nullptr;
        Item *groups = nullptr;
        Item *add(Item *parent, const QString &title, bool owned)
        {
            auto *item = new Item(&module, title);
            // The module becomes the parent before append sees the node. A node with owned set
            // arrives there without a QObject parent.
            if (!owned)
                item->setParent(&module);
            parent->append(item);
            return item;
        }
        Tree()
        {
            root = std::make_unique<Item>(&module, QStringLiteral("computer"));
            users = add(root.get(), QStringLiteral("users"), false);
            groups = add(root.get(), QStringLiteral("groups"), false);
            // Of these names "alice" and "albert" hold "al", while "bob" and "carol" do not. Nor
            // does "label", so "bob label" is no match either. "alice" is also a group below,
            // which lets a change hit both lists.
            for (const char *name : {"alice", "albert", "bob", "carol"}) {
                Item *user = add(users, QLatin1String(name), true);
                add(user, QLatin1String(name) + QStringLiteral(" label"), true);
            }
            for (const char *name : {"alice", "staff"})
                add(groups, QLatin1String(name), true);
        }
        // Looks at direct children only and gives nullptr when no title fits. The cast holds
        // because the tree is built from Item nodes throughout.
        static Item *child(TreeNode *parent, const QString &title)
        {
            for (TreeNode *node : parent->childNodes()) {
                auto *item = static_cast<Item *>(node);
                if (item->title() == title)
                    return item;
            }
            return nullptr;
        }
        Item *user(const QString &name) const { return child(users, name); }
        Item *group(const QString &name) const { return child(groups, name); }
    };
};

void tst_TreeFilterModel::changesUnderTheFilter_data()
{
    QTest::addColumn<QString>("models");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");

    // The filter holds "al": alice, albert and their labels show with their
    // parents; the change then happens.
    const QStringList filteredTree{"computer", "computer/users", "computer/users/albert",
                                   "computer/users/albert/albert label"};
    for (const QString &models : {QStringLiteral("tree"), QStringLiteral("list")}) {
        const bool list = models == QLatin1String("list");
        // Turns rows of the whole tree into those of the users list. "computer/users/" has 15
        // characters, so "computer/users/albert/albert label" becomes "albert/albert label".
        // "computer/users" itself and the rows under "computer/groups" do not begin with that text
        // and are dropped.
        const auto rows = [list](const QStringList &treeRows) {
            if (!list)
                return treeRows;
            // The list shows the users' subtree only.
            QStringList listRows;
            for (const QString &row : treeRows) {
                if (row.startsWith(QLatin1String("computer/users/")))
                    listRows << row.mid(15);
            }
            return listRows;
        };
        // "alice" goes from both lists. The groups list then has no match left, so
        // "computer/groups" must vanish with it; this is why filteredTree ends with albert.
        QTest::addRow("%s: delete a shown user", qPrintable(models)) << models << "delete alice" << rows(filteredTree);
        QTest::addRow("%s: remove a shown user, delete it later", qPrintable(models))
            << models << "remove alice" << rows(filteredTree);
        // Nothing that is deleted here is on show, so the expected rows are the full set for "al".
        QTest::addRow("%s: delete a hidden user", qPrintable(models))
            << models << "delete bob"
            << rows({"computer", "computer/users", "computer/users/alice", "computer/users/alice/alice label",
                     "computer/users/albert", "computer/users/albert/albert label", "computer/groups",
                     "computer/groups/alice"});
        // "alfred" shows up behind albert, while "dave" and "erin" reach the tree but not the
        // filter.
        QTest::addRow("%s: insert a match and a miss", qPrintable(models))
            << models << "insert"
            << rows({"computer", "computer/users", "computer/users/alice", "computer/users/alice/alice label",
                     "computer/users/albert", "computer/users/albert/albert label", "computer/users/alfred",
                     "computer/groups", "computer/groups/alice"});
        // "alice" and her label turn into "zed" and leave. "bob" keeps his title and still
        // appears, since his label becomes "alan" and a match shows its parents. The group "alice"
        // is another node and stays.
        QTest::addRow("%s: rename into and out of the filter", qPrintable(models))
            << models << "rename"
            << rows({"computer", "computer/users", "computer/users/albert", "computer/users/albert/albert label",
                     "computer/users/bob", "computer/users/bob/alan", "computer/groups", "computer/groups/alice"});
        // All users go and two new ones come without children. "alma" matches, "zoe" does not.
        QTest::addRow("%s: re-read the list", qPrintable(models))
            << models << "reread"
            << rows({"computer", "computer/users", "computer/users/alma", "computer/groups", "computer/groups/alice"});
    }
}

void tst_TreeFilterModel::changesUnderTheFilter()
{
    QFETCH(QString, models);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);

    // Tree, models, testers and view are declared in the order in which they depend on one
    // another. They are destroyed in reverse, so nothing outlives what it points to.
    Tree tree;
    TreeNodeModel source;
    // With true, the given node is no row itself: its children are the top rows. Without it, the
    // root is the single top row.
    if (models == QLatin1String("list"))
        source.setRootNodes({tree.users}, true);
    else
        source.setRootNodes({tree.root.get()});
    TreeFilterModel filter(&source);
    // In this mode a broken model rule counts as a failure of the running test. Source and filter
    // each have a tester, so a wrong signal is caught at the model that sent it.
    QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester filterTester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&filter);
    view.show();
    // The text is set before the rows are expanded. The view then holds indexes into filtered
    // rows, and those have to survive the change below.
    filter.setFilterText(QStringLiteral("al"));
    view.expandAll();

    if (change == QLatin1String("delete alice")) {
        delete tree.user(QStringLiteral("alice"));
        delete tree.group(QStringLiteral("alice"));
    } else if (change == QLatin1String("remove alice")) {
        // As a delete task does: out of the list first, deleted later.
        for (Item *node : {tree.user(QStringLiteral("alice")), tree.group(QStringLiteral("alice"))}) {
            // Once out of the list the node still exists, so the models must drop its row on the
            // removal and cope with the deletion when it comes later.
            node->parentNode()->removeOne(node);
            node->deleteLater();
        }
        // deleteLater waits for an event loop, and none runs here. Sending the deferred deletes by
        // hand brings the deletion about before the rows are compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else if (change == QLatin1String("delete bob")) {
        // Takes out every user and group that the filter hides. The source loses rows while the
        // filter must keep its own.
        delete tree.user(QStringLiteral("bob"));
        delete tree.user(QStringLiteral("carol"));
        delete tree.group(QStringLiteral("staff"));
    } else if (change == QLatin1String("insert")) {
        // One node is appended alone and two as a batch, so both a single row and a range of rows
        // are inserted. No node of the batch matches.
        tree.add(tree.users, QStringLiteral("alfred"), true);
        tree.users->append(QList<TreeNode *>{new Item(&tree.module, QStringLiteral("dave")),
                                             new Item(&tree.module, QStringLiteral("erin"))});
    } else if (change == QLatin1String("rename")) {
        Item *alice = tree.user(QStringLiteral("alice"));
        alice->setTitle(QStringLiteral("zed"));
        // setTitle is followed by this call to announce the new title. Alice's row has to stay for
        // now, as her label still reads "alice label"; it can go once the label changes too.
        alice->emitNodeDataChanged();
        auto *label = static_cast<Item *>(alice->childNodes().first());
        label->setTitle(QStringLiteral("zed label"));
        label->emitNodeDataChanged();
        // The opposite case: a change in a hidden child has to bring in its parent, which was
        // filtered out and whose own title did not change.
        auto *bobLabel = static_cast<Item *>(tree.user(QStringLiteral("bob"))->childNodes().first());
        bobLabel->setTitle(QStringLiteral("alan"));
        bobLabel->emitNodeDataChanged();
    } else if (change == QLatin1String("reread")) {
        // The re-read in two steps, as a list does it: all rows go, then the new ones come in one
        // batch. In between the users node has no children, and the filter loses its match there.
        tree.users->clearDeleteAll();
        tree.users->append(QList<TreeNode *>{new Item(&tree.module, QStringLiteral("alma")),
                                             new Item(&tree.module, QStringLiteral("zoe"))});
    }
    // Rows that came in with the change are not expanded yet; expanding makes the view ask for
    // their children.
    view.expandAll();
    QCOMPARE(shown(filter), expected);

    // Clearing the filter shows what the tree now holds, and the view can
    // walk it.
    filter.setFilterText(QString());
    QCOMPARE(shown(filter), shown(source));
    view.expandAll();
    // Turns the event loop so that the view does its delayed layout over the changed model.
    QTest::qWait(1);
}

void tst_TreeFilterModel::filterChangesKeepTheModelSound()
{
    Tree tree;
    TreeNodeModel source;
    source.setRootNodes({tree.root.get()});
    TreeFilterModel filter(&source);
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&filter);
    view.show();
    view.expandAll();
    // Taken from the source and not from the filter, so the expectation does not rest on the model
    // under test.
    const QStringList everything = shown(source);
    // Typed one letter at a time, taken back, cleared and typed again.
    const QList<QPair<QString, QStringList>> steps{
        // Every label holds an "a".
        {"a", everything},
        {"alb", {"computer", "computer/users", "computer/users/albert", "computer/users/albert/albert label"}},
        {"al",
         {"computer", "computer/users", "computer/users/alice", "computer/users/alice/alice label",
          "computer/users/albert", "computer/users/albert/albert label", "computer/groups", "computer/groups/alice"}},
        {"", everything},
        {"BOB LABEL", {"computer", "computer/users", "computer/users/bob", "computer/users/bob/bob label"}},
        {"nothing", {}},
        {"  ", everything},
    };
    // The steps narrow, widen and empty the filter. From "alb" to "al", alice and the group come
    // back. "BOB LABEL" matches without regard to case and brings in bob as the parent. "nothing"
    // leaves no row, and two blanks count as no filter.
    for (const auto &step : steps) {
        filter.setFilterText(step.first);
        view.expandAll();
        QCOMPARE(shown(filter), step.second);
        // What the filter shows maps back to the tree's own nodes.
        for (const char *name : {"alice", "bob"}) {
            TreeNode *user = tree.user(QLatin1String(name));
            // A node that the filter hides has an invalid index. With "alb" that holds for both
            // names, while "BOB LABEL" gives bob an index, although his own title does not match.
            const QModelIndex index = filter.indexOf(user);
            QCOMPARE(index.isValid(), step.second.contains(QStringLiteral("computer/users/") + QLatin1String(name)));
            // The way back must give the very node asked for, not just one with the same title.
            if (index.isValid())
                QCOMPARE(filter.node(index), user);
        }
    }
}

void tst_TreeFilterModel::aPageOfANodeThatGoesEmpties_data()
{
    // The page's node can go in three ways: with all its siblings, alone, or along with the list
    // above it.
    QTest::addColumn<QString>("change");
    QTest::newRow("list cleared") << "clear";
    QTest::newRow("node deleted") << "delete";
    QTest::newRow("parent deleted") << "parent";
}

void tst_TreeFilterModel::aPageOfANodeThatGoesEmpties()
{
    // A page shows one user's nodes; the user goes with its list's re-read.
    QFETCH(QString, change);
    Tree tree;
    TreeNodeModel page;
    // Bob is the page's root but not one of its rows; the single row is his label. When he goes,
    // no row of this model stands for him, so the model has to reset.
    page.setRootNodes({tree.user(QStringLiteral("bob"))}, true);
    QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTreeView view;
    view.setModel(&page);
    view.show();
    QCOMPARE(shown(page), QStringList{"bob label"});
    // Created after the roots are set, so a reset from that call is not counted.
    QSignalSpy resets(&page, &QAbstractItemModel::modelReset);
    if (change == QLatin1String("clear"))
        tree.users->clearDeleteAll();
    else if (change == QLatin1String("delete"))
        delete tree.user(QStringLiteral("bob"));
    else
        delete tree.users;
    // Exactly one reset is expected, also where the whole users list goes and bob is deleted as
    // part of it.
    QCOMPARE(resets.count(), 1);
    QCOMPARE(shown(page), QStringList());
    QTest::qWait(1);
}

void tst_TreeFilterModel::aModelSetUpDuringAChangeStaysSound_data()
{
    // Picks the change during which the page is set up: deleting bob, or adding a child below him.
    QTest::addColumn<bool>("removal");
    QTest::newRow("removal") << true;
    QTest::newRow("insertion") << false;
}

void tst_TreeFilterModel::aModelSetUpDuringAChangeStaysSound()
{
    // A page sets its list's roots when the window's current node moves,
    // which a removal or insertion does from within its announcement.
    QFETCH(bool, removal);
    Tree tree;
    TreeNodeModel window;
    window.setRootNodes({tree.root.get()});
    TreeNodeModel page;
    QAbstractItemModelTester tester(&page, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto setUpPage = [&]() {
        // Set up once, on the first announcement. The later changes in this test come through the
        // same signals, but the page has rows by then and is left alone.
        if (page.rowCount() == 0)
            page.setRootNodes({tree.users}, true);
    };
    // Both signals are sent before the rows change. The page therefore takes up its roots in the
    // middle of a change whose beginning it did not see, and must still get its end right.
    connect(&window, &QAbstractItemModel::rowsAboutToBeRemoved, &page, setUpPage);
    connect(&window, &QAbstractItemModel::rowsAboutToBeInserted, &page, setUpPage);
    if (removal)
        delete tree.user(QStringLiteral("bob"));
    else
        tree.add(tree.user(QStringLiteral("bob")), QStringLiteral("bob key"), true);
    // The window's subtree is listed from the users node with an empty prefix, so its strings have
    // the same form as the page's, whose top rows are the users.
    QCOMPARE(shown(page), shown(window, window.indexOf(tree.users)));
    // It follows the changes after.
    delete tree.user(QStringLiteral("alice"));
    // A removal and an insertion from start to finish, with the page already set up: it must now
    // take part in both like any other model.
    tree.add(tree.users, QStringLiteral("dave"), true);
    QCOMPARE(shown(page), shown(window, window.indexOf(tree.users)));
}

QTEST_MAIN(tst_TreeFilterModel)
#include "tst_treefiltermodel.moc"
