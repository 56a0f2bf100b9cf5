/*
 * Checks how slash-separated paths are turned into tree nodes and back, over a small tree built
 * from stub classes. A path segment is matched among sibling nodes by NodePath::pick or by
 * NodeIndex, and NodePath::resolve walks segment by segment, having unread lists filled on the
 * way. For that read the module's performOperation hands a ListReadTask to the TaskObserver, and
 * the task's afterRun appends three items. The module's counter tells the tests how many reads a
 * path has cost, and its failReads flag makes such a read fail.
 */
#include "containerelement.h"
#include "module.h"
#include "nodeindex.h"
#include "nodepath.h"
#include "ordinaryelement.h"
#include "readcontenttask.h"
#include "taskobserver.h"

#include <QtTest>

namespace {

// The condition both node classes below hand to their base constructor. It looks at nothing in the
// module, so no node here depends on the module's state.
bool always(const Module &)
{
    return true;
}

class Item : public OrdinaryElement
{
public:
    Item(Module *module, const QString &name, const QString &type, const QString &title)
        : OrdinaryElement(module, always)
    {
        setElementName(name);
        setOperationType(type);
        setTitle(title);
    }
};

// A list whose read adds the items "one", "two" and "three" (or fails).
class ListReadTask : public ReadContentTask
{
public:
    ListReadTask(Element *list, bool fail)
        : ReadContentTask(list)
        , m_fail(fail)
    {
    }
    void run() override
    {
        // The status is set before the base run and read again in afterRun, so the outcome must be
        // settled here.
        setStatus(m_fail ? TaskStatus::Failed : TaskStatus::Done);
        ReadContentTask::run();
    }
    void afterRun() override
    {
        // A failed read leaves the list as it was and skips the base's afterRun, so resolve has
        // nothing to go on with and reports the list as unreadable.
        if (status() == TaskStatus::Failed)
            return;
        // Emptied before the items are added, so a second read would replace the three items and
        // not double them.
        element()->clearDelete();
        // The items have an empty name and share the type "ListItem". Thus "two" can be found by
        // its title alone, while "ListItem" fits all three and picks the first.
        for (const char *name : {"one", "two", "three"})
            element()->append(
                new Item(element()->module(), QString(), QStringLiteral("ListItem"), QLatin1String(name)));
        ReadContentTask::afterRun();
    }

private:
    bool m_fail;
};

class ListModule : public Module
{
public:
    ListModule()
        : Module(QStringLiteral("ListModule"), nullptr)
    {
    }
    // The element data is not passed on: the base gets nullptr in its place. A read is counted
    // when it is asked for, before the task runs, so a failing read counts as well.
    void performOperation(ContextOperation *context, OperationType code, ElementData *, int flag) override
    {
        Module::performOperation(context, code, nullptr, flag);
        if (code == Operation::ReadChildren && context->elementContext()) {
            ++reads;
            TaskObserver::instance(nullptr)->performTask(new ListReadTask(context->elementContext(), failReads));
        }
    }
    int reads = 0;
    // Copied into the task when the read is asked for; a test has to set it before it resolves a
    // path.
    bool failReads = false;
};

class List : public ContainerElement
{
public:
    // Name and type are the same text and the title differs from both, so "List" finds the node by
    // name and "List title" would find it by title.
    List(Module *module, const QString &name)
        : ContainerElement(module, always)
    {
        setElementName(name);
        setOperationType(name);
        setTitle(name + QStringLiteral(" title"));
    }
};

} // namespace

class tst_NodePath : public QObject
{
    Q_OBJECT
private slots:
    void pickOrder();
    void indexPicksAsTheListDoes();
    void resolveReadsAlongThePath();
    void resolveReadsTheLastNodeOnlyWhenAsked();
    void unknownPaths_data();
    void unknownPaths();
    void pathOfRoundTrip();
};

// Three siblings answer to "X", each by another key. The best match is deleted after each pick,
// which takes it out of the children, so the next pick falls back to the next kind of key.
void tst_NodePath::pickOrder()
{
    ListModule module;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    // The title "X" comes first, the type "X" second, the name "X" last:
    // the name still wins, then the type, then the title.
    auto *byTitle = new Item(&module, QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("X"));
    auto *byType = new Item(&module, QStringLiteral("b"), QStringLiteral("X"), QStringLiteral("B"));
    auto *byName = new Item(&module, QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("C"));
    top.append({byTitle, byType, byName});

    QCOMPARE(NodePath::pick(top.childNodes(), QStringLiteral("X")), byName);
    delete byName;
    QCOMPARE(NodePath::pick(top.childNodes(), QStringLiteral("X")), byType);
    delete byType;
    QCOMPARE(NodePath::pick(top.childNodes(), QStringLiteral("X")), byTitle);
    // An empty segment picks nothing, even with a child still there.
    QCOMPARE(NodePath::pick(top.childNodes(), QString()), nullptr);
}

// The index gives what a scan of the children gives, also after the
// children or their keys change.
void tst_NodePath::indexPicksAsTheListDoes()
{
    ListModule module;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    auto *byTitle = new Item(&module, QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("X"));
    auto *byType = new Item(&module, QStringLiteral("b"), QStringLiteral("X"), QStringLiteral("B"));
    auto *byName = new Item(&module, QStringLiteral("X"), QStringLiteral("C"), QStringLiteral("C"));
    top.append({byTitle, byType, byName});
    NodeIndex index;
    // Gives an empty string when index and scan agree on each segment, else a text naming the
    // first segment they differ on, which QCOMPARE then prints. The segments cover keys held by
    // several nodes, by one node and by none, and the empty one.
    const auto samePicks = [&]() {
        for (const char *segment : {"X", "Y", "a", "A", "b", "B", "C", "", "none"}) {
            const QString text = QLatin1String(segment);
            if (index.pick(&top, text) != NodePath::pick(top.childNodes(), text))
                return QStringLiteral("\"%1\" picks another node").arg(text);
        }
        return QString();
    };
    QCOMPARE(samePicks(), QString());
    // Agreement alone would also hold if both picked wrongly, so the expected node is named too.
    QCOMPARE(index.pick(&top, QStringLiteral("X")), byName);
    // The index is not told of the deletion by the test. It must not hand out the deleted node,
    // but fall back to the type match as the scan does.
    delete byName;
    QCOMPARE(samePicks(), QString());
    QCOMPARE(index.pick(&top, QStringLiteral("X")), byType);
    // Brings back the type "C", which went with the deleted node, and adds the new title "Y". An
    // index that kept its earlier answers would miss both.
    top.append(new Item(&module, QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("Y")));
    QCOMPARE(samePicks(), QString());
    // A key that changes is announced: the next pick sees it.
    byTitle->setTitle(QStringLiteral("Y"));
    byTitle->emitNodeDataChanged();
    QCOMPARE(samePicks(), QString());
    // Two children now have the title "Y". The renamed one stands before the appended one, so it
    // wins.
    QCOMPARE(index.pick(&top, QStringLiteral("Y")), byTitle);

    // At this point one child has the type "X"; the former holder of the name "X" had the type "C"
    // and is gone. The top node has no siblings to share a type with. Appending "d" with type "X"
    // turns the answer for byType.
    QVERIFY(!index.typeShared(byType));
    QVERIFY(!index.typeShared(&top));
    top.append(new Item(&module, QStringLiteral("d"), QStringLiteral("X"), QStringLiteral("D")));
    QVERIFY(index.typeShared(byType));
}

void tst_NodePath::resolveReadsAlongThePath()
{
    ListModule module;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    auto *list = new List(&module, QStringLiteral("List"));
    top.append(list);

    QString error;
    // "Top" is looked up among the given top nodes and "List" among its children. The list is
    // still unread and the path goes on below it, so it is read before "two" is looked for.
    TreeNode *node = NodePath::resolve({&top}, QStringLiteral("Top/List/two"), NodePath::ReadAlongPath, &error);
    QVERIFY2(node, qPrintable(error));
    QCOMPARE(qobject_cast<Element *>(node)->title(), QStringLiteral("two"));
    QCOMPARE(module.reads, 1);
    QVERIFY(!list->canFetchMore());

    // Read once: a second path through the list does not read it again;
    // the type picks the first item, empty segments are ignored.
    node = NodePath::resolve({&top}, QStringLiteral("/Top//List/ListItem/"), NodePath::ReadAlongPath, &error);
    QVERIFY2(node, qPrintable(error));
    QCOMPARE(qobject_cast<Element *>(node)->title(), QStringLiteral("one"));
    QCOMPARE(module.reads, 1);
}

void tst_NodePath::resolveReadsTheLastNodeOnlyWhenAsked()
{
    ListModule module;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    auto *list = new List(&module, QStringLiteral("List"));
    top.append(list);

    // The list is the path's last segment here. ReadAlongPath returns it unread, while
    // ReadAlongAndLast also fills it, which the counter and the three children show.
    QCOMPARE(NodePath::resolve({&top}, QStringLiteral("Top/List"), NodePath::ReadAlongPath), list);
    QCOMPARE(module.reads, 0);
    QCOMPARE(NodePath::resolve({&top}, QStringLiteral("Top/List"), NodePath::ReadAlongAndLast), list);
    QCOMPARE(module.reads, 1);
    QCOMPARE(list->childNodes().size(), 3);
}

void tst_NodePath::unknownPaths_data()
{
    // The expected text is a part of the message, as the check uses contains, so a message may say
    // more around it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("failReads");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << false << QStringLiteral("empty path");
    // Empty segments are dropped, so slashes alone leave no segment and count as an empty path.
    QTest::newRow("only slashes") << QStringLiteral("//") << false << QStringLiteral("empty path");
    QTest::newRow("unknown top") << QStringLiteral("Nowhere/List") << false
                                 << QStringLiteral("no top node \"Nowhere\"");
    QTest::newRow("unknown child") << QStringLiteral("Top/List/four") << false
                                   << QStringLiteral("no node \"four\" under \"Top/List\"");
    // "one" is found and has no children, so the message names the path up to it and the segment
    // that failed.
    QTest::newRow("below a leaf") << QStringLiteral("Top/List/one/deeper") << false
                                  << QStringLiteral("no node \"deeper\" under \"Top/List/one\"");
    QTest::newRow("list read failed") << QStringLiteral("Top/List/one") << true
                                      << QStringLiteral("\"Top/List\" could not be read");
}

void tst_NodePath::unknownPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, failReads);
    QFETCH(QString, expected);

    ListModule module;
    module.failReads = failReads;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    top.append(new List(&module, QStringLiteral("List")));

    QString error;
    // Each row must give a null node together with a message; one without the other fails.
    QCOMPARE(NodePath::resolve({&top}, path, NodePath::ReadAlongPath, &error), nullptr);
    QVERIFY2(error.contains(expected), qPrintable(error));
}

void tst_NodePath::pathOfRoundTrip()
{
    ListModule module;
    Item top(&module, QStringLiteral("Top"), QStringLiteral("Top"), QStringLiteral("Top"));
    top.append(new List(&module, QStringLiteral("List")));
    TreeNode *third = NodePath::resolve({&top}, QStringLiteral("Top/List/three"), NodePath::ReadAlongPath);
    QVERIFY(third);
    // The third item has no name and shares its type with its siblings, so the title is what
    // stands in the path. Had the type been used, "Top/List/ListItem" would lead back to "one" and
    // the comparison below would fail.
    QCOMPARE(NodePath::pathOf(third), QStringLiteral("Top/List/three"));
    QCOMPARE(NodePath::resolve({&top}, NodePath::pathOf(third), NodePath::ReadAlongPath), third);
}

QTEST_GUILESS_MAIN(tst_NodePath)
#include "tst_nodepath.moc"
