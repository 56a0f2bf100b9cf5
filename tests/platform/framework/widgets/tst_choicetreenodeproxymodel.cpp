/*
 * Checks a proxy model that adds a check state to the rows of a tree and keeps the checks by name
 * instead of by row. Fixture stacks the three layers the tests need: a root holding ChoiceNode
 * rows, a TreeNodeModel over that root, and the proxy over that model. Tests change the root or
 * call the proxy, then read back through the proxy's data, flags, checked names and signals, so a
 * result has passed through the whole stack. The last two tests put the same proxy into a
 * ChoiceWidget and check how its switch and its late-made view behave.
 */
#include "choicetreenodeproxymodel.h"
#include "choicewidget.h"
#include "treenode.h"
#include "treenodemodel.h"

#include <QSignalSpy>
#include <QTreeView>
#include <QtTest>

namespace {

// 256 is Qt::UserRole, where the role numbers free for applications begin, so neither role
// collides with one of Qt's own.
constexpr int nameRole = 256;
constexpr int blockedRole = 257;

// A choice row: shows its text; a code, when given, is its name.
class ChoiceNode : public TreeNode
{
public:
    // The base is initialised before the members, so TreeNode reads text while it still holds its
    // value; only afterwards is it moved into m_text.
    explicit ChoiceNode(QString text, QString code = {})
        : TreeNode(1, text)
        , m_text(std::move(text))
        , m_code(std::move(code))
    {
    }
    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DisplayRole)
            return m_text;
        // Without a code the answer is an invalid variant, and the proxy then uses the shown text
        // as the name.
        if (column == 0 && role == nameRole && !m_code.isEmpty())
            return m_code;
        return QVariant();
    }

private:
    QString m_text;
    QString m_code;
};

// A root with one column titled "Choice".
class ChoiceRoot : public TreeNode
{
public:
    int columnCount() const override { return 1; }
    // Reaches the proxy through the tree model, so the title read from the proxy in
    // rootFixesTheColumns is this one.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("Choice");
        return QVariant();
    }
};

// Members are destroyed in reverse order: the proxy goes before its source model, and the model
// before the root it points to. Keep the declarations in this order.
struct Fixture
{
    ChoiceRoot root;
    TreeNodeModel tree;
    ChoiceTreeNodeProxyModel choices{0, nameRole, blockedRole};

    explicit Fixture(const QStringList &texts)
    {
        load(texts);
        tree.setRootNodes({&root}, true);
        choices.setSourceModel(&tree);
    }
    // Replaces all rows. The first call fills the root before a model looks at it; later calls act
    // on a root the models already show. The nodes get no code, so their texts serve as names.
    void load(const QStringList &texts)
    {
        root.clearDeleteAll();
        QList<TreeNode *> nodes;
        for (const QString &text : texts)
            nodes << new ChoiceNode(text);
        root.loadTreeFromList(nodes);
    }
    QModelIndex row(int n) const { return choices.index(n, 0); }
    // Returns what setData returns, which is true only when the check really changed; a refused or
    // repeated toggle gives false.
    bool toggle(int n, bool check)
    {
        return choices.setData(row(n), check ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    // An invalid variant also converts to 0, which is Qt::Unchecked, so this cannot tell an
    // unchecked row from one that has no check state.
    Qt::CheckState state(int n) const { return Qt::CheckState(choices.data(row(n), Qt::CheckStateRole).toInt()); }
};

} // namespace

class tst_ChoiceTreeNodeProxyModel : public QObject
{
    Q_OBJECT
private slots:
    void rootFixesTheColumns();
    void checksAreKeptByName();
    void blockedAndDisabledChoicesCannotBeToggled();
    void nameRoleOfTheSourceWins();
    void changesReachEveryBranch();
    void widgetSwitchesTheChoices();
    void widgetMakesItsViewWhenShown();
};

void tst_ChoiceTreeNodeProxyModel::rootFixesTheColumns()
{
    Fixture f({"/dev/sda3", "/dev/sdb1"});
    QCOMPARE(f.tree.columnCount(), 1);
    QCOMPARE(f.choices.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Choice"));
    QCOMPARE(f.choices.rowCount(), 2);
    QCOMPARE(f.choices.data(f.row(1)).toString(), QStringLiteral("/dev/sdb1"));
    QCOMPARE(f.choices.data(f.row(1), nameRole).toString(), QStringLiteral("/dev/sdb1"));
}

void tst_ChoiceTreeNodeProxyModel::checksAreKeptByName()
{
    Fixture f({"/dev/sda3", "/dev/sdb1", "/dev/sdc1"});
    QSignalSpy state(&f.choices, &ChoiceTreeNodeProxyModel::stateChanged);
    f.choices.setCheckedBlockedNames({"/dev/sdc1", "/dev/gone"}, {});
    QCOMPARE(state.count(), 0); // set by the program, not chosen
    QCOMPARE(f.state(0), Qt::Unchecked);
    QCOMPARE(f.state(2), Qt::Checked);
    QVERIFY(f.choices.flags(f.row(0)) & Qt::ItemIsUserCheckable);

    // Traced by name: the set starts as sdc1 and gone, gains sda3 and loses sdc1, leaving sda3 and
    // gone. The two real changes give two signals; the repeated toggle gives none.
    QVERIFY(f.toggle(0, true));
    QVERIFY(f.toggle(2, false));
    QVERIFY(!f.toggle(0, true)); // already checked: no change
    QCOMPARE(state.count(), 2);
    // A checked name without a row is kept.
    QCOMPARE(f.choices.checkedNames(), QSet<QString>({"/dev/sda3", "/dev/gone"}));

    // Loading new nodes keeps the checks of the names.
    f.load({"/dev/sdc1", "/dev/sda3"});
    QCOMPARE(f.choices.rowCount(), 2);
    // Before the load, row 0 was the checked sda3. Now it is sdc1, unchecked above, and sda3 sits
    // in row 1 with its check, so the state followed the name and not the row number.
    QCOMPARE(f.state(0), Qt::Unchecked);
    QCOMPARE(f.state(1), Qt::Checked);
}

void tst_ChoiceTreeNodeProxyModel::blockedAndDisabledChoicesCannotBeToggled()
{
    Fixture f({"/dev/sda3", "/dev/sdb1"});
    f.choices.setCheckedBlockedNames({"/dev/sdb1"}, {"/dev/sdb1"});
    // ChoiceNode gives no value for blockedRole, so this answer comes from the names handed to the
    // proxy.
    QVERIFY(f.choices.data(f.row(1), blockedRole).toBool());
    QVERIFY(!f.choices.data(f.row(0), blockedRole).toBool());
    QVERIFY(!(f.choices.flags(f.row(1)) & Qt::ItemIsUserCheckable));
    QVERIFY(!(f.choices.flags(f.row(1)) & Qt::ItemIsEnabled));
    // Clearing the flags only keeps views from offering the toggle; setData has to refuse a direct
    // call as well, and the blocked row stays checked.
    QVERIFY(!f.toggle(1, false));
    QCOMPARE(f.state(1), Qt::Checked);

    // This freezes the rows that are not blocked too, but leaves the checked names as they are, so
    // switching it back on needs no reload.
    f.choices.setCheckable(false);
    QVERIFY(!(f.choices.flags(f.row(0)) & Qt::ItemIsUserCheckable));
    QVERIFY(!f.toggle(0, true));
    QCOMPARE(f.choices.checkedNames(), QSet<QString>({"/dev/sdb1"}));
    f.choices.setCheckable(true);
    QVERIFY(f.toggle(0, true));
}

void tst_ChoiceTreeNodeProxyModel::nameRoleOfTheSourceWins()
{
    Fixture f({});
    // Text and code differ here, so the checked name below shows which of the two the proxy took.
    f.root.append(new ChoiceNode(QStringLiteral("First disk"), QStringLiteral("/dev/sda")));
    QCOMPARE(f.choices.rowCount(), 1);
    QVERIFY(f.toggle(0, true));
    QCOMPARE(f.choices.checkedNames(), QSet<QString>({"/dev/sda"}));
    QCOMPARE(f.choices.data(f.row(0)).toString(), QStringLiteral("First disk"));
}

// Each change of the checks tells the views about the rows of every parent,
// also of parents that got or lost their children since the last change.
void tst_ChoiceTreeNodeProxyModel::changesReachEveryBranch()
{
    Fixture f({"a", "b"});
    TreeNode *a = f.root.childNodes().at(0);
    TreeNode *b = f.root.childNodes().at(1);
    b->append(QList<TreeNode *>{new ChoiceNode(QStringLiteral("b1")), new ChoiceNode(QStringLiteral("b2"))});
    QSignalSpy changed(&f.choices, &QAbstractItemModel::dataChanged);
    // Turns the recorded signals into "parent:first-last" strings and clears the spy, so each call
    // reports only what came since the previous one. Top rows have an invalid parent whose text is
    // empty, hence ":0-1".
    const auto told = [&changed]() {
        QStringList parents;
        for (const QList<QVariant> &signal : changed) {
            const auto first = signal.at(0).value<QModelIndex>();
            const auto last = signal.at(1).value<QModelIndex>();
            parents.append(
                QStringLiteral("%1:%2-%3").arg(first.parent().data().toString()).arg(first.row()).arg(last.row()));
        }
        changed.clear();
        return parents;
    };

    // Only b1 changes its check, yet the top rows are announced as well. Row a has no children at
    // this point and so adds no range.
    f.choices.setCheckedBlockedNames({QStringLiteral("b1")}, {});
    QCOMPARE(told(), QStringList({":0-1", "b:0-1"}));
    a->append(new ChoiceNode(QStringLiteral("a1")));
    f.choices.setCheckable(false);
    QCOMPARE(told(), QStringList({":0-1", "a:0-0", "b:0-1"}));
    // With its children gone, b must drop out of the next round, while a, which gained a1 earlier,
    // stays in.
    b->clearDelete();
    f.choices.setCheckable(true);
    QCOMPARE(told(), QStringList({":0-1", "a:0-0"}));
    f.load({"c"});
    f.choices.setCheckedBlockedNames({}, {});
    QCOMPARE(told(), QStringList({":0-0"}));
    QCOMPARE(f.state(0), Qt::Unchecked);

    // A view that changes the rows when it is told: the branches found
    // anew are told as well.
    TreeNode *c = f.root.childNodes().at(0);
    // Lets the first signal add a row and later ones leave the tree alone; otherwise each new
    // round of signals would grow the tree again.
    bool grown = false;
    const QMetaObject::Connection grow = connect(&f.choices, &QAbstractItemModel::dataChanged, this, [&]() {
        if (!grown)
            c->append(new ChoiceNode(QStringLiteral("c1")));
        grown = true;
    });
    f.choices.setCheckable(false);
    // The lambda refers to local variables while its context object is the test class, which
    // outlives them, so the connection is cut by hand.
    disconnect(grow);
    // The first entry is the signal during which c1 was added. The top rows are then told a second
    // time, followed by the new branch below c.
    QCOMPARE(told(), QStringList({":0-0", ":0-0", "c:0-0"}));
}

void tst_ChoiceTreeNodeProxyModel::widgetSwitchesTheChoices()
{
    Fixture f({"/dev/sda3"});
    ChoiceWidget widget(QStringLiteral("Ignored"));
    widget.setChoiceEnabled(false);
    widget.setModel(&f.choices);
    // The switch set before the model holds for it.
    QVERIFY(!f.choices.isCheckable());
    // The widget was never shown, so view() itself has to supply the view, already carrying the
    // disabled state set earlier.
    QVERIFY(!widget.view()->isEnabled());
    widget.setChoiceEnabled(true);
    QVERIFY(f.choices.isCheckable());
    QVERIFY(widget.view()->isEnabled());
    QCOMPARE(widget.title(), QStringLiteral("Ignored"));
}

void tst_ChoiceTreeNodeProxyModel::widgetMakesItsViewWhenShown()
{
    Fixture f({"/dev/sda3"});
    ChoiceWidget widget(QStringLiteral("Ignored"));
    widget.setModel(&f.choices);
    QList<QTreeView *> setUp;
    widget.setUpView([&setUp](QTreeView *view) { setUp.append(view); });
    // Neither setting the model nor registering a set-up may create the view; only showing the
    // widget or asking for view() does.
    QVERIFY(!widget.findChild<QTreeView *>());
    QVERIFY(setUp.isEmpty());

    widget.show();
    QTreeView *view = widget.findChild<QTreeView *>(QStringLiteral("choiceTreeView"));
    QVERIFY(view);
    QCOMPARE(setUp, QList<QTreeView *>({view}));
    QCOMPARE(view->model(), &f.choices);
    QCOMPARE(widget.view(), view);
    // Once the view is there, a set-up runs at once.
    widget.setUpView([&setUp](QTreeView *view) { setUp.append(view); });
    // One entry comes from the first set-up, run on showing, and one from the second. The first is
    // not run again.
    QCOMPARE(setUp, QList<QTreeView *>({view, view}));
}

QTEST_MAIN(tst_ChoiceTreeNodeProxyModel)
#include "tst_choicetreenodeproxymodel.moc"
