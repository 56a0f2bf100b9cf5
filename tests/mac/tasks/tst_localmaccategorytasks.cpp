#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmaccategoriesreadtask.h"
#include "localmaccategorycreatetask.h"
#include "localmaccategorydeletetask.h"
#include "localmaccategoryelement.h"
#include "localmaccategoryreadtask.h"
#include "localmaccategoryupdatetask.h"

#include <velcor/mic.h>

#include <QtTest>

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

// The label database cannot store a category without a bit, so the test
// stands in front of the library's getcatent_r (ELF interposition: the
// program's own definition wins) and hands out one such entry first when
// asked to.
namespace {
// Good for one call: the replacement getcatent_r() below clears it before it returns the made-up
// entry.
bool injectMaskZeroEntry = false;
}

extern "C" catent *getcatent_r(catdb_t *h)
{
    using Next = catent *(*)(catdb_t *);
    // RTLD_NEXT finds the library's definition behind this one; a plain call by name would come
    // back here and recurse. The lookup is done once, at the first call.
    static const Next next = reinterpret_cast<Next>(dlsym(RTLD_NEXT, "getcatent_r"));
    if (injectMaskZeroEntry) {
        injectMaskZeroEntry = false;
        // calloc() zeroes the whole entry, so the mask stays 0 and just the name is filled in.
        auto *entry = static_cast<catent *>(std::calloc(1, sizeof(catent)));
        entry->name = strdup("NoBit");
        return entry;
    }
    return next(h);
}

namespace {

const QString catFile = QStringLiteral("/var/lib/velcor/cat");

// The fixture's categories, as categoryLines() gives them.
const QByteArray unchanged = "0:Personnel\n1:Finance\n2:Engineering\n5:Research\n";

// Comment lines and empty lines are dropped, so a comparison depends on the entries and their
// order alone. The split also yields an empty last piece after the final line break, which the
// same test removes. A file that cannot be read gives an empty result, which no expected value
// matches.
QByteArray categoryLines(const MacTaskRoot &root)
{
    QByteArray lines;
    for (const QByteArray &line : root.read(catFile).split('\n')) {
        if (!line.isEmpty() && !line.startsWith('#'))
            lines += line + '\n';
    }
    return lines;
}

} // namespace

// The failed list reads and the after-runs are in tst_localmacfamilytasks,
// one table for the categories and the levels.
class tst_LocalMacCategoryTasks : public QObject
{
    Q_OBJECT

private slots:
    void listHoldsCategoriesWithTheirUsers();
    void listSkipsEntriesWithoutBit();

    void readOne_data();
    void readOne();

    void update_data();
    void update();

    void create_data();
    void create();

    void remove_data();
    void remove();
};

void tst_LocalMacCategoryTasks::listHoldsCategoriesWithTheirUsers()
{
    MacTaskRoot root;
    QVERIFY(root.isValid());
    MacTestTree tree(MacTestTree::AdministeredLists);
    LocalMacCategoriesReadTask task(tree.categories(), nullptr);
    task.run();

    QCOMPARE(task.status(), TaskStatus::Done);
    QVERIFY(task.hasRun());
    QCOMPARE(int(task.items().size()), 4);
    struct Expected
    {
        int value;
        const char *synonym;
        QStringList users;
    };
    const Expected expected[] = {
        {0, "Personnel", {"alice", "bob"}},
        {1, "Finance", {"alice"}},
        {2, "Engineering", {"bob"}},
        {5, "Research", {"carol"}},
    };
    for (std::size_t i = 0; i < task.items().size(); ++i) {
        const MacElementData &item = *task.items().at(i);
        QCOMPARE(item.value(), expected[i].value);
        QCOMPARE(item.name(), QString::number(expected[i].value));
        QCOMPARE(item.synonym(), QString::fromLatin1(expected[i].synonym));
        QCOMPARE(item.users(), expected[i].users);
    }
}

void tst_LocalMacCategoryTasks::listSkipsEntriesWithoutBit()
{
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    LocalMacCategoriesReadTask task(tree.categories(), nullptr);
    injectMaskZeroEntry = true;
    task.run();
    injectMaskZeroEntry = false;

    QCOMPARE(task.status(), TaskStatus::Done);
    QCOMPARE(int(task.items().size()), 4);
    for (const auto &item : task.items())
        QVERIFY2(item->synonym() != QLatin1String("NoBit"), "an entry with mask 0 was listed");
}

// The text column has two meanings: the synonym read from the database where the status is 2, and
// the error message where it is 1. Digit 3 is free in the fixture, and its mask is 1 << 3 = 8,
// which is the number in that row's message.
void tst_LocalMacCategoryTasks::readOne_data()
{
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("known") << true << 5 << 2 << "Research";
    // 65 modulo 64 is 1, the digit of Finance.
    QTest::newRow("value modulo 64") << true << 65 << 2 << "Finance";
    // The message names the mask, not the digit.
    QTest::newRow("unknown digit 3") << true << 3 << 1 << "Category \"8\" not exists";
    QTest::newRow("no data") << false << 0 << 1 << "Internal error: undefined target";
}

void tst_LocalMacCategoryTasks::readOne()
{
    QFETCH(bool, hasData);
    QFETCH(int, value);
    QFETCH(int, status);
    QFETCH(QString, text);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *category = new LocalMacCategoryElement(tree.module(), &Module::isAdministrator);
    if (hasData)
        category->setElementData(MacTestTree::item(value, QStringLiteral("stale"), {"alice"}).clone());
    tree.categories()->append(category);

    const TaskDescription result = MacTestTree::perform(new LocalMacCategoryReadTask(category));
    QCOMPARE(result.status, status);
    const auto *data = dynamic_cast<const MacElementData *>(category->elementData());
    if (status == 2) {
        QVERIFY(result.message.isEmpty());
        QCOMPARE(data->synonym(), text);
        QCOMPARE(data->users(), QStringList{"alice"});
    } else {
        QCOMPARE(result.message, text);
        if (data)
            QCOMPARE(data->synonym(), QStringLiteral("stale"));
    }
}

void tst_LocalMacCategoryTasks::update_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("categories");

    QTest::newRow("rename") << 1 << "Accounts" << 2 << ""
                            << QByteArray("0:Personnel\n1:Accounts\n2:Engineering\n5:Research\n");
    QTest::newRow("own name") << 1 << "Finance" << 2 << "" << unchanged;
    QTest::newRow("name of another") << 1 << "Research" << 1 << "Category name \"Research\" already exists"
                                     << unchanged;
    QTest::newRow("name with separator") << 1 << "a:b" << 1 << "Internal error: putcatent_r() != 0\nInvalid argument"
                                         << unchanged;
    QTest::newRow("empty name") << 1 << "" << 1 << "Internal error: putcatent_r() != 0\nInvalid argument" << unchanged;
    QTest::newRow("name with NUL") << 1 << QString::fromLatin1("Research\0x", 10) << 1
                                   << "Internal error: putcatent_r() != 0\nInvalid argument" << unchanged;
}

void tst_LocalMacCategoryTasks::update()
{
    QFETCH(int, value);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, categories);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    const MacElementData data = MacTestTree::item(value, synonym);
    LocalMacCategoryUpdateTask task(tree.categories(), &data);
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(categoryLines(root), categories);
}

void tst_LocalMacCategoryTasks::create_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("categories");

    QTest::newRow("new") << 3 << "Legal" << 2 << ""
                         << QByteArray("0:Personnel\n1:Finance\n2:Engineering\n3:Legal\n5:Research\n");
    // One entry with both: the name is tested first.
    QTest::newRow("name and digit taken")
        << 5 << "Research" << 1 << "Category name \"Research\" already exists" << unchanged;
    QTest::newRow("name taken") << 3 << "Finance" << 1 << "Category name \"Finance\" already exists" << unchanged;
    QTest::newRow("digit taken") << 2 << "Legal" << 1 << "Category digit \"2\" already exists" << unchanged;
    QTest::newRow("name with separator") << 3 << "a:b" << 1 << "Internal error: putcatent_r() != 0\nInvalid argument"
                                         << unchanged;
    QTest::newRow("name with line break")
        << 3 << "a\n4:b" << 1 << "Internal error: putcatent_r() != 0\nInvalid argument" << unchanged;
}

void tst_LocalMacCategoryTasks::create()
{
    QFETCH(int, value);
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, categories);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    MacElementData data = MacTestTree::item(value, synonym);
    data.setName(QString());
    LocalMacCategoryCreateTask task(tree.categories(), &data);
    QCOMPARE(task.description(), QStringLiteral("Create MAC category"));
    QCOMPARE(task.data()->name(), QString::number(value));
    task.run();
    QCOMPARE(task.status(), status);
    QCOMPARE(task.message(), message);
    QCOMPARE(categoryLines(root), categories);
}

void tst_LocalMacCategoryTasks::remove_data()
{
    QTest::addColumn<QString>("synonym");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("categories");
    QTest::newRow("stored") << "Finance" << 2 << "" << QByteArray("0:Personnel\n2:Engineering\n5:Research\n");
    // The item carries value 1, which is stored as Finance. That this row fails and Finance stays
    // shows that the entry is looked up by name and not by digit.
    QTest::newRow("unknown") << "Legal" << 1 << "Internal error: rmcatnam_r() != 0\nNo such file or directory"
                             << unchanged;
    // The part before the NUL is another category's name: it must stay.
    QTest::newRow("name with NUL") << QString::fromLatin1("Finance\0x", 9) << 1
                                   << "Internal error: rmcatnam_r() != 0\nInvalid argument" << unchanged;
}

void tst_LocalMacCategoryTasks::remove()
{
    QFETCH(QString, synonym);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QByteArray, categories);
    MacTaskRoot root;
    MacTestTree tree(MacTestTree::AdministeredLists);
    auto *category = new LocalMacCategoryElement(tree.module(), &Module::isAdministrator);
    category->setElementData(MacTestTree::item(1, synonym).clone());
    tree.categories()->append(category);
    QPointer<LocalMacCategoryElement> guard(category);

    const TaskDescription result = MacTestTree::perform(new LocalMacCategoryDeleteTask(category));
    QCOMPARE(result.status, status);
    QCOMPARE(result.message, message);
    QCOMPARE(categoryLines(root), categories);
    // The base after-run takes a removed item out of the tree.
    QCOMPARE(guard.isNull(), status == 2);
}

QTEST_MAIN(tst_LocalMacCategoryTasks)
#include "tst_localmaccategorytasks.moc"
