/*
 * Checks the pages for one category, level or integrity level: filled by a read, edited, used to
 * create an item, and locked without access or while MAC is off. A test builds a MacTestTree,
 * opens a page on an item to view and edit it or on the list to create one, and plays the
 * console's part by passing its own data to afterSuccessfulRead(). What the page asks for in
 * return is caught by a spy on the module's operationRequested signal. All tests share one
 * MacTestRoot and with it the MAC state, which init() resets.
 */
#include "localmaccategoryelementwidget.h"
#include "localmacilevelelementwidget.h"
#include "localmaclevelelementwidget.h"
#include "macelementdata.h"
#include "mactestroot.h"
#include "mactesttree.h"

#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>

#include <memory>

// Lets a QVariant carry the pointer, which is how the signal spies keep the arguments that
// requests() takes out again.
Q_DECLARE_METATYPE(ContextOperation *)

namespace {

// An item's name is its number as text, and what the page shows in its name field is the synonym:
// itemData(1, "Finance") has the name "1" and the synonym "Finance".
MacElementData itemData(int value, const QString &synonym, const QStringList &users = {})
{
    MacElementData data;
    data.setName(QString::number(value));
    data.setValue(value);
    data.setSynonym(synonym);
    data.setUsers(users);
    return data;
}

// What the page offers the console as one request: the context's type,
// whether the context is the page, and the code.
struct Request
{
    bool fromPage = false;
    OperationType code = 0;
};

// Turns the spy's calls into values that can be compared. The context is read through the stored
// pointer, so the page or item that sent the request must still exist; a null context counts as
// not from the page.
QList<Request> requests(const QSignalSpy &spy)
{
    QList<Request> result;
    for (const QList<QVariant> &call : spy) {
        auto *context = call.at(0).value<ContextOperation *>();
        result.append({context && context->contextType() == ContextOperation::ElementWidgetContextType,
                       call.at(1).value<OperationType>()});
    }
    return result;
}

// Any kind other than "category" and "level" gives the integrity level page. The page has no
// parent, so the returned pointer owns it; the tests declare it after the tree, and it is
// destroyed before the module it works on.
std::unique_ptr<MacItemElementWidget> makePage(const QString &kind, Module *module, AccessPredicate access,
                                               Element *list)
{
    if (kind == QLatin1String("category"))
        return std::make_unique<LocalMacCategoryElementWidget>(module, access, list);
    if (kind == QLatin1String("level"))
        return std::make_unique<LocalMacLevelElementWidget>(module, access, list);
    return std::make_unique<LocalMacILevelElementWidget>(module, access, list);
}

} // namespace

// The pages of one category, level or integrity level: the console's pages
// and the plug-in's Local pages on top of them.
class tst_MacItemPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void readFillsAndExportKeepsUsers();
    void readForAnotherElementIsIgnored();
    void numberRanges_data();
    void numberRanges();
    void createRole_data();
    void createRole();
    void createHints_data();
    void createHints();
    void emptyNameIsNotApplied();
    void readOnlyWithoutAccess();
    void macOffOpensReadOnly_data();
    void macOffOpensReadOnly();
    void macComingBackUnlocks_data();
    void macComingBackUnlocks();
    void integrityLevelPageShowsOnly();
    void pageTypes();

private:
    MacTestRoot m_root;
};

void tst_MacItemPages::initTestCase()
{
    // A failure in initTestCase() keeps Qt Test from running any of the tests, so a missing
    // program is reported once and not by every page.
    QVERIFY2(m_root.isValid(), "the sample root's orvel-mac-control is not built");
    qRegisterMetaType<ContextOperation *>();
    // Registered under its written name, by which a spy can find the type of a signal's parameter.
    qRegisterMetaType<OperationType>("OperationType");
}

// Runs before each test and before each data row, so a test that switches MAC off does not affect
// the next.
void tst_MacItemPages::init()
{
    QVERIFY(m_root.setMacEnabled(true));
}

void tst_MacItemPages::readFillsAndExportKeepsUsers()
{
    MacTestTree tree;
    tree.fillSample();
    auto *finance = qobject_cast<Element *>(tree.categories()->childNodes().at(1));
    LocalMacCategoryElementWidget page(tree.module(), mayEdit, tree.categories());
    auto *value = page.findChild<QSpinBox *>("m_valueSpinBox");
    auto *name = page.findChild<QLineEdit *>("m_nameLineEdit");
    auto *users = page.findChild<QListWidget *>("m_usersListWidget");
    QVERIFY(value && name && users);
    // The spy is set up before the page gets its element, so that it would also catch a change
    // reported while the fields are being filled.
    QSignalSpy changedSpy(&page, &ViewEditElementWidget::changed);

    page.setCurrentElement(finance);
    QCOMPARE(page.role(), ViewEditRole);
    QVERIFY2(page.isEditBlocked(), "an item is locked until its read arrives");
    MacElementData read = itemData(1, "Finance", {"alice", "bob", "carol"});
    // Takes the place of the console's answer to the read. This call, not the choice of the
    // element, fills the users list and releases the lock.
    page.afterSuccessfulRead(finance, &read);
    QCOMPARE(value->value(), 1);
    QVERIFY(value->isReadOnly());
    QCOMPARE(name->text(), QString("Finance"));
    QCOMPARE(users->count(), 3);
    QCOMPARE(users->item(2)->text(), QString("carol"));
    QVERIFY(!page.isEditBlocked());
    QVERIFY2(!page.isChanged() && changedSpy.isEmpty(), "filling the page is no change");

    name->setFocus();
    // The text is selected so that typing replaces "Finance". The blanks typed around "Accounts"
    // are there to be cut off: the export below has the bare word as synonym.
    name->selectAll();
    QTest::keyClicks(name, "  Accounts ");
    QVERIFY(page.isChanged());
    // The caller owns the exported data, hence the unique_ptr.
    const std::unique_ptr<ElementData> exported(page.exportElementData());
    const auto *data = dynamic_cast<MacElementData *>(exported.get());
    QVERIFY(data);
    QCOMPARE(data->value(), 1);
    QCOMPARE(data->name(), QString("1"));
    QCOMPARE(data->synonym(), QString("Accounts"));
    // The non-paranoid update puts the page's data into the node: the users
    // must survive a rename.
    QCOMPARE(data->users(), QStringList({"alice", "bob", "carol"}));

    // An update is asked with a context that is not the page, unlike a create, which createRole()
    // expects from the page itself.
    QSignalSpy requestSpy(tree.module(), &Module::operationRequested);
    page.applyContentChanges();
    const QList<Request> sent = requests(requestSpy);
    QCOMPARE(sent.size(), 1);
    QVERIFY(!sent.at(0).fromPage);
    QCOMPARE(sent.at(0).code, Operation::Update);
}

void tst_MacItemPages::readForAnotherElementIsIgnored()
{
    MacTestTree tree;
    tree.fillSample();
    auto *personnel = qobject_cast<Element *>(tree.categories()->childNodes().at(0));
    auto *research = qobject_cast<Element *>(tree.categories()->childNodes().at(2));
    MacCategoryElementWidget page(tree.module(), mayEdit, tree.categories());
    page.setCurrentElement(personnel);
    MacElementData own = itemData(0, "Personnel");
    page.afterSuccessfulRead(personnel, &own);

    // The page shows Personnel when data for Research arrives, as a late answer would after a
    // change of element. If the page took it, Research's name would stand under Personnel's
    // number.
    MacElementData other = itemData(5, "Research");
    page.afterSuccessfulRead(research, &other);
    QCOMPARE(page.findChild<QLineEdit *>("m_nameLineEdit")->text(), QString("Personnel"));
    QCOMPARE(page.currentElement(), personnel);
}

// Categories are bits of a 64-bit mask, so their numbers end at 63.
void tst_MacItemPages::numberRanges_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("maximum");
    QTest::newRow("category digit") << "category" << 63;
    QTest::newRow("level") << "level" << 255;
}

void tst_MacItemPages::numberRanges()
{
    QFETCH(QString, kind);
    QFETCH(int, maximum);
    MacTestTree tree;
    // The list is added empty, so no number is taken and the range alone limits the value.
    Element *list = tree.addList(kind == "category" ? "LocalMacCategories" : "LocalMacLevels");
    const auto page = makePage(kind, tree.module(), mayEdit, list);
    auto *value = page->findChild<QSpinBox *>("m_valueSpinBox");
    QCOMPARE(value->minimum(), 0);
    QCOMPARE(value->maximum(), maximum);

    page->setCurrentElement(list);
    // A spin box pulls a value beyond its range back to the nearest limit: 64 becomes 63 for a
    // category and 256 becomes 255 for a level. The export must carry the limited number.
    value->setValue(maximum + 1);
    QCOMPARE(value->value(), maximum);
    const std::unique_ptr<ElementData> exported(page->exportElementData());
    QCOMPARE(static_cast<MacElementData *>(exported.get())->value(), maximum);
}

void tst_MacItemPages::createRole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("category") << "category";
    QTest::newRow("level") << "level";
}

// Takes one page object from an item to the create page and back, since the page is reused and
// each change of element has to reset its fields, locks and role.
void tst_MacItemPages::createRole()
{
    QFETCH(QString, kind);
    MacTestTree tree;
    tree.fillSample();
    // The sample categories are 0, 1 and 5 and the levels 0, 1 and 3, so 2 is the first free
    // number for both kinds.
    Element *list = kind == "category" ? tree.categories() : tree.levels();
    auto *item = qobject_cast<Element *>(list->childNodes().at(1));
    const auto page = makePage(kind, tree.module(), mayEdit, list);
    auto *value = page->findChild<QSpinBox *>("m_valueSpinBox");
    auto *name = page->findChild<QLineEdit *>("m_nameLineEdit");
    auto *users = page->findChild<QListWidget *>("m_usersListWidget");

    // First an item is shown, then the create page: nothing of the item
    // stays behind.
    page->setCurrentElement(item);
    MacElementData read = itemData(1, "Taken", {"alice"});
    page->afterSuccessfulRead(item, &read);
    page->setCurrentElement(list);
    QCOMPARE(page->role(), CreateRole);
    QVERIFY(page->isCreating());
    // The first number the list leaves free: 0 and 1 are taken, the gap
    // before the last item is not.
    QCOMPARE(value->value(), 2);
    QVERIFY(name->text().isEmpty());
    QCOMPARE(users->count(), 0);
    QVERIFY(!value->isReadOnly());
    QVERIFY(!page->isEditBlocked());
    QVERIFY(!page->isChanged());

    // 7 is neither the proposed number nor one in use, so the export shows that the number typed
    // by the user is taken.
    value->setValue(7);
    QTest::keyClicks(name, "Top");
    QVERIFY(page->isChanged());
    const std::unique_ptr<ElementData> exported(page->exportElementData());
    const auto *data = dynamic_cast<MacElementData *>(exported.get());
    QCOMPARE(data->value(), 7);
    QCOMPARE(data->name(), QString("7"));
    QCOMPARE(data->synonym(), QString("Top"));
    QVERIFY(data->users().isEmpty());

    QSignalSpy requestSpy(tree.module(), &Module::operationRequested);
    page->applyContentChanges();
    const QList<Request> sent = requests(requestSpy);
    QCOMPARE(sent.size(), 1);
    QVERIFY2(sent.at(0).fromPage, "a create is asked from the page");
    QCOMPARE(sent.at(0).code, Operation::Create);

    // Back to an item: the number is the key again.
    page->setCurrentElement(item);
    QCOMPARE(page->role(), ViewEditRole);
    QVERIFY(value->isReadOnly());
    // No new read has been answered at this point: the number is already there when the item is
    // chosen.
    QCOMPARE(value->value(), 1);
}

// The sample has Finance at 1 and Research at 5, while 7 is free. An empty hint stands for a
// hidden label.
void tst_MacItemPages::createHints_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::newRow("free") << 7 << "Top"
                          << "";
    QTest::newRow("digit taken") << 5 << "Top"
                                 << "Digit 5 is already used by \"Research\".";
    // Like the create task, the name is reported before the digit.
    QTest::newRow("name and digit taken") << 5 << "Research"
                                          << "The name \"Research\" is already used.";
    // The number is free here, so the name alone gives the hint.
    QTest::newRow("name taken") << 7 << "Finance"
                                << "The name \"Finance\" is already used.";
}

void tst_MacItemPages::createHints()
{
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(QString, hint);
    MacTestTree tree;
    tree.fillSample();
    MacCategoryElementWidget page(tree.module(), mayEdit, tree.categories());
    page.setCurrentElement(tree.categories());
    page.findChild<QSpinBox *>("m_valueSpinBox")->setValue(value);
    QTest::keyClicks(page.findChild<QLineEdit *>("m_nameLineEdit"), name);
    auto *hintLabel = page.findChild<QLabel *>("m_hintLabel");
    QCOMPARE(hintLabel->text(), hint);
    // The page is never shown, so isVisible() would be false in every row. isVisibleTo() tells
    // whether the label would appear if the page did.
    QCOMPARE(hintLabel->isVisibleTo(&page), !hint.isEmpty());
}

void tst_MacItemPages::emptyNameIsNotApplied()
{
    MacTestTree tree;
    tree.fillSample();
    MacLevelElementWidget page(tree.module(), mayEdit, tree.levels());
    page.setCurrentElement(tree.levels());
    // The number 9 is free, so the name is the only thing that can hold back the create. Blanks
    // alone count as no name.
    page.findChild<QSpinBox *>("m_valueSpinBox")->setValue(9);
    QTest::keyClicks(page.findChild<QLineEdit *>("m_nameLineEdit"), "   ");

    QSignalSpy requestSpy(tree.module(), &Module::operationRequested);
    page.applyContentChanges();
    QVERIFY(requestSpy.isEmpty());
    QCOMPARE(page.findChild<QLabel *>("m_hintLabel")->text(), QString("Enter a name."));
}

void tst_MacItemPages::readOnlyWithoutAccess()
{
    MacTestTree tree;
    tree.fillSample();
    auto *item = qobject_cast<Element *>(tree.levels()->childNodes().at(0));
    // MAC is on from init(), so the lock seen below comes from the access predicate and not from
    // the MAC state.
    MacLevelElementWidget page(tree.module(), mayNotEdit, tree.levels());
    page.setCurrentElement(item);
    MacElementData read = itemData(0, "Public");
    page.afterSuccessfulRead(item, &read);
    QVERIFY(page.isEditBlocked());
    QVERIFY(!page.findChild<QLineEdit *>("m_nameLineEdit")->isEnabled());
    // The users list stays usable for scrolling.
    QVERIFY(page.findChild<QListWidget *>("m_usersListWidget")->isEnabled());

    // Asks the page to count as changed, which a locked page has to ignore.
    page.changeContent();
    QVERIFY(!page.isChanged());
    page.setCurrentElement(tree.levels());
    QVERIFY2(page.isEditBlocked(), "no create page for a user who may not edit");
}

// Each kind also runs with MAC on, which shows that the lock follows the MAC state and not the way
// the page is opened.
void tst_MacItemPages::macOffOpensReadOnly_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("macEnabled");
    QTest::newRow("category, MAC off") << "category" << false;
    QTest::newRow("category, MAC on") << "category" << true;
    QTest::newRow("level, MAC off") << "level" << false;
    QTest::newRow("level, MAC on") << "level" << true;
}

void tst_MacItemPages::macOffOpensReadOnly()
{
    QFETCH(QString, kind);
    QFETCH(bool, macEnabled);
    // Switched before the page is made, so the page has to find the state out by itself;
    // macComingBackUnlocks() covers a switch while the page is open.
    QVERIFY(m_root.setMacEnabled(macEnabled));
    MacTestTree tree;
    tree.fillSample();
    Element *list = kind == "category" ? tree.categories() : tree.levels();
    auto *item = qobject_cast<Element *>(list->childNodes().at(0));
    const auto page = makePage(kind, tree.module(), mayEdit, list);
    page->setCurrentElement(item);
    // "Zero" is not a name of the sample tree, so finding it in the field proves that a locked
    // page is still filled from the read.
    MacElementData read = itemData(0, "Zero");
    page->afterSuccessfulRead(item, &read);

    QCOMPARE(page->isEditBlocked(), !macEnabled);
    QCOMPARE(page->findChild<QLineEdit *>("m_nameLineEdit")->isEnabled(), macEnabled);
    QCOMPARE(page->findChild<QLineEdit *>("m_nameLineEdit")->text(), QString("Zero"));
    page->changeContent();
    QCOMPARE(page->isChanged(), macEnabled);
    // The window's lock line says why.
    QCOMPARE(page->readOnlyReason(),
             macEnabled ? QString()
                        : QString("Read only: mandatory access control is off. Switch it on on the \"Mac\" page to "
                                  "change these settings."));
}

void tst_MacItemPages::macComingBackUnlocks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("category") << "category";
    QTest::newRow("level") << "level";
}

// The list disables its item page while MAC is off; switching MAC on unlocks
// the page without a visit to the list.
void tst_MacItemPages::macComingBackUnlocks()
{
    QFETCH(QString, kind);
    QVERIFY(m_root.setMacEnabled(false));
    MacTestTree tree;
    tree.fillSample();
    Element *list = kind == "category" ? tree.categories() : tree.levels();
    auto *item = qobject_cast<Element *>(list->childNodes().at(0));
    const auto page = makePage(kind, tree.module(), mayEdit, list);
    page->setCurrentElement(item);
    MacElementData read = itemData(0, "Zero");
    page->afterSuccessfulRead(item, &read);
    // Stands in for the list, which disables its item page while MAC is off. The page has to undo
    // this itself once MAC is back.
    page->setEnabled(false);
    QVERIFY(page->isEditBlocked());
    // Both spies start after the page has settled in its locked state, so they count only what the
    // switch brings about.
    QSignalSpy reason(page.get(), &ElementWidget::readOnlyReasonChanged);
    QSignalSpy requestSpy(tree.module(), &Module::operationRequested);

    QVERIFY(m_root.setMacEnabled(true));
    // Waits with the event loop running, because the page need not have reacted by the time
    // setMacEnabled() returns.
    QTRY_COMPARE(reason.size(), 1);
    QVERIFY(page->isEnabled());
    QVERIFY(page->readOnlyReason().isEmpty());
    // The item is read again; its after-run releases the lock.
    QCOMPARE(requestSpy.size(), 1);
    QCOMPARE(requestSpy.at(0).at(0).value<ContextOperation *>(), static_cast<ContextOperation *>(item));
    QCOMPARE(requestSpy.at(0).at(1).value<OperationType>(), OperationType(Operation::ReadElement));
    // Answers the read the page has just asked for. Being enabled is not enough to edit: the lock
    // stays until this data arrives.
    page->afterSuccessfulRead(item, &read);
    QVERIFY(!page->isEditBlocked());

    // MAC going off again locks the page at once.
    QVERIFY(m_root.setMacEnabled(false));
    // The spy keeps counting, so 2 means one more signal since MAC came back. This time the page
    // locks without waiting for a read.
    QTRY_COMPARE(reason.size(), 2);
    QVERIFY(page->isEditBlocked());
}

void tst_MacItemPages::integrityLevelPageShowsOnly()
{
    // Integrity levels are given by the system: the page never changes, MAC
    // on or off.
    QVERIFY(m_root.setMacEnabled(false));
    MacTestTree tree;
    tree.fillSample();
    // Index 1 is the integrity level 63, "High".
    auto *high = qobject_cast<Element *>(tree.iLevels()->childNodes().at(1));
    LocalMacILevelElementWidget page(tree.module(), mayEdit, tree.iLevels());
    page.setCurrentElement(high);
    MacElementData read = itemData(63, "High");
    page.afterSuccessfulRead(high, &read);
    auto *value = page.findChild<QSpinBox *>("m_valueSpinBox");
    auto *name = page.findChild<QLineEdit *>("m_nameLineEdit");
    QCOMPARE(value->value(), 63);
    QCOMPARE(name->text(), QString("High"));
    QVERIFY(value->isReadOnly());
    QVERIFY(name->isReadOnly());
    QVERIFY2(!page.isEditBlocked(), "the list, not the page, follows the integrity switch");
    // It says so, to an administrator as well, and takes no focus.
    QVERIFY2(page.readOnlyReason().contains(QLatin1String("fixed by the system")), qPrintable(page.readOnlyReason()));
    QCOMPARE(name->focusPolicy(), Qt::NoFocus);
    // This page has no users list at all, unlike those for categories and levels.
    QVERIFY(!page.findChild<QListWidget *>());

    QTest::keyClicks(name, "x");
    QVERIFY(!page.isChanged());
    // The export works although nothing can be edited, and it keeps to the naming of itemData():
    // the name is "63", not "High".
    const std::unique_ptr<ElementData> exported(page.exportElementData());
    QCOMPARE(static_cast<MacElementData *>(exported.get())->value(), 63);
    QCOMPARE(exported->name(), QString("63"));
}

void tst_MacItemPages::pageTypes()
{
    MacTestTree tree;
    tree.fillSample();
    LocalMacCategoryElementWidget category(tree.module(), mayEdit, tree.categories());
    LocalMacLevelElementWidget level(tree.module(), mayEdit, tree.levels());
    LocalMacILevelElementWidget iLevel(tree.module(), mayEdit, tree.iLevels());
    QCOMPARE(category.elementType(), QString("LocalMacCategory"));
    QCOMPARE(level.elementType(), QString("LocalMacLevel"));
    QCOMPARE(iLevel.elementType(), QString("LocalMacILevel"));
    QCOMPARE(category.container(), tree.categories());
    QCOMPARE(level.container(), tree.levels());
    QCOMPARE(iLevel.container(), tree.iLevels());
    // This is the type requests() looks for to tell a request made by a page from one made for an
    // item.
    QCOMPARE(category.contextType(), int(ContextOperation::ElementWidgetContextType));
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(tst_MacItemPages)
#include "tst_macitempages.moc"
