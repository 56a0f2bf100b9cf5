/*
 * Checks an index over the titles of a model's top rows, which must stay right while the model
 * changes. Each data row names a change and the titles expected after it; the single test function
 * builds the tree, queries the index once, applies the change and compares titles, contains and
 * indexOf with the expected list.
 */
#include "modeltitleindex.h"
#include "treenode.h"
#include "treenodemodel.h"

#include <QtTest>

namespace {

// A row showing a text that can change, as an element's title does.
class TitledNode : public TreeNode
{
public:
    explicit TitledNode(QString title)
        : m_title(std::move(title))
    {
    }
    // The text is stored before the signal goes out, so whoever reads the title in response gets
    // the new one.
    void setTitle(const QString &title)
    {
        m_title = title;
        emitNodeDataChanged();
    }
    QVariant data(int column, int role) const override
    {
        return column == 0 && role == Qt::DisplayRole ? QVariant(m_title) : QVariant();
    }

private:
    QString m_title;
};

// The cast is unchecked and holds only because the test puts nothing but TitledNode objects under
// its roots.
TitledNode *titled(TreeNode *node)
{
    return static_cast<TitledNode *>(node);
}

} // namespace

class tst_ModelTitleIndex : public QObject
{
    Q_OBJECT
private slots:
    void followsTheModel_data();
    void followsTheModel();
};

void tst_ModelTitleIndex::followsTheModel_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("as made") << "" << QStringList({"a", "b", "a"});
    QTest::newRow("row appended") << "append" << QStringList({"a", "b", "a", "c"});
    // Removing the first "a" moves the answer for "a" from 0 to 1, since "b" now leads.
    QTest::newRow("row removed") << "remove" << QStringList({"b", "a"});
    QTest::newRow("title changed") << "rename" << QStringList({"a", "c", "a"});
    // The new child "c" sits under "b", so it must not appear among the titles.
    QTest::newRow("rows below a top row") << "below" << QStringList({"a", "b", "a"});
    QTest::newRow("other roots") << "reroot" << QStringList({"x"});
    QTest::newRow("rows read anew") << "reload" << QStringList({"c"});
}

// Asked once before the change, the index answers for the rows after it.
void tst_ModelTitleIndex::followsTheModel()
{
    QFETCH(QString, change);
    QFETCH(QStringList, titles);
    // Both roots are declared before the model and so outlive it, as the model holds pointers to
    // them.
    TreeNode root;
    root.append(QList<TreeNode *>{new TitledNode("a"), new TitledNode("b"), new TitledNode("a")});
    TreeNode otherRoot;
    otherRoot.append(new TitledNode("x"));
    TreeNodeModel model;
    model.setRootNodes({&root}, true);
    ModelTitleIndex index(&model);
    // This query comes before the change on purpose: anything the index remembers from it would
    // show up as a stale answer below.
    QCOMPARE(index.titles(), QStringList({"a", "b", "a"}));

    if (change == "append") {
        root.append(new TitledNode("c"));
    } else if (change == "remove") {
        TreeNode *first = root.childNodes().first();
        root.removeOne(first);
        delete first;
    } else if (change == "rename") {
        titled(root.childNodes().at(1))->setTitle("c");
    } else if (change == "below") {
        root.childNodes().at(1)->append(new TitledNode("c"));
    } else if (change == "reroot") {
        model.setRootNodes({&otherRoot}, true);
    } else if (change == "reload") {
        root.clearDelete();
        root.append(new TitledNode("c"));
    }

    QCOMPARE(index.titles(), titles);
    for (const QString &title : QStringList({"a", "b", "c", "x"})) {
        QCOMPARE(index.contains(title), titles.contains(title));
        // QStringList::indexOf gives the first match, 0 for the doubled "a", and -1 for an absent
        // title, so the index must do the same.
        QCOMPARE(index.indexOf(title), int(titles.indexOf(title)));
    }
}

QTEST_MAIN(tst_ModelTitleIndex)
#include "tst_modeltitleindex.moc"
