/*
 * Tests the page that shows and edits one user's MAC label, driving it without a running console:
 * a temporary root supplies the account files, switches and integrity database, and a tree of
 * lists supplies levels, categories and integrity levels. A typical test links the page to those
 * lists, sets a user as the current element, hands it a read as ElementData, works the controls
 * through small helpers, then inspects the exported data or the update request the user module
 * emits. The linking must precede the read checks, and the root's files are shared between tests,
 * so tests that change them rewrite or restore them.
 */
#include "integrityadministrators.h"
#include "localusermacelementwidget.h"
#include "mactestroot.h"
#include "mactesttree.h"
#include "onechecktreenodemodel.h"
#include "supplementelement.h"
#include "treenodemodel.h"

#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeView>

#include <memory>

// Lets a QVariant hold this pointer, which qRegisterMetaType in initTestCase needs. The macro has
// to stand outside the anonymous namespace, at global scope.
Q_DECLARE_METATYPE(ContextOperation *)

namespace {

// The label read's data for a user.
std::unique_ptr<ElementData> labelData(const QString &name, int minLevel, quint64 minCategory, int maxLevel,
                                       quint64 maxCategory, int maxILevel)
{
    // The masks are stored as qulonglong and the levels as int because the tests compare the
    // variant types of the exported properties as well as their values.
    auto data = std::make_unique<ElementData>();
    data->setProperty("name", name);
    data->setProperty("minLevel", minLevel);
    data->setProperty("minCategory", qulonglong(minCategory));
    data->setProperty("maxLevel", maxLevel);
    data->setProperty("maxCategory", qulonglong(maxCategory));
    data->setProperty("maxILevel", maxILevel);
    return data;
}

// Chooses the entry holding value the way a click does.
bool choose(QComboBox *box, int value)
{
    // The lookup goes by the item's data, not its text, so a value the list lacks gives -1 and the
    // helper returns false without touching the box.
    const int index = box->findData(value);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand. It goes out even when the index did not change, as it does when a user picks
    // the current entry again.
    emit box->activated(index);
    return true;
}

// Toggles the check of the category with that digit the way the view does.
bool check(OneCheckTreeNodeModel *model, int digit, bool checked)
{
    // The digit is read from column 1 while the check is set in the model's check column, so the
    // search does not depend on the order of the rows. False means either that no row has the
    // digit or that the model refused the change, as it does when it is not checkable.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, model->checkColumn());
        if (model->data(model->index(row, 1)).toInt() == digit)
            return model->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }
    return false;
}

// Answers the next question box with button; text receives its text, and
// stays null when no box came.
void answerNextQuestion(QMessageBox::StandardButton button, QString *text)
{
    // The zero timer must be started before the call that may open the box: a modal box runs its
    // own event loop, and the timer fires inside it. If no box opens, the timer waits for the next
    // event processing, so text has to stay alive until then.
    QTimer::singleShot(0, [button, text]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *text = box->text();
        // The text is copied before the click, because the click ends the box's event loop and the
        // box may be gone afterwards.
        box->button(button)->click();
    });
}

} // namespace

// A user's MAC label page: the console's page and the plug-in's Local page.
class tst_UserMacPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void linkFindsListsInOrder();
    void readFillsChoices();
    void exportsChosenLabel_data();
    void exportsChosenLabel();
    void unlistedValuesAreKept();
    void exportsReadAsAfterTheFill_data();
    void exportsReadAsAfterTheFill();
    void invalidLabelIsNotApplied();
    void controlsFollowSwitches_data();
    void controlsFollowSwitches();
    void readForAnotherUserIsIgnored();
    void labelOnlyMode();
    void administrators();
    void lastHighMicAdmin_data();
    void lastHighMicAdmin();
    void settingsSavedWhenLinked();

private:
    // The module owning the user label nodes, and one label node.
    struct UserSide
    {
        // The module is declared ahead of the label so that it is already constructed when its
        // address is passed to the label's constructor.
        UserSide();
        Module module;
        SupplementElement *label;
    };
    void writeAccounts();

    // One temporary root serves all test functions, so a file written by one test is still there
    // for the next. Paths given to writeFile, such as /etc/passwd, lie below this root.
    MacTestRoot m_root;
    QTemporaryDir m_config;
};

tst_UserMacPages::UserSide::UserSide()
    : module(QStringLiteral("LocalUserMacModule"), nullptr)
    , label(new SupplementElement(&module, mayEdit))
{
    label->setParent(&module);
    label->setOperationType(QStringLiteral("LocalUserMac"));
    label->setTitle(QStringLiteral("alice"));
}

void tst_UserMacPages::initTestCase()
{
    QVERIFY2(m_root.isValid(), "the sample root's orvel-mac-control is not built");
    QVERIFY(m_config.isValid());
    // Sends QSettings to a temporary folder so that the tests neither read nor change the settings
    // of the person running them. This has to happen before the first QSettings object, since Qt
    // looks up the location once and keeps it.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // A QSettings object built without arguments takes its file from these two names, as the
    // settings test does.
    QCoreApplication::setOrganizationName("tesk-test");
    QCoreApplication::setApplicationName("tst_usermacpages");
    // QSignalSpy can record a signal's arguments only if their types are known to the meta-type
    // system; invalidLabelIsNotApplied later reads the operation type back from such a record.
    qRegisterMetaType<ContextOperation *>();
    qRegisterMetaType<OperationType>("OperationType");
    writeAccounts();
}

void tst_UserMacPages::init()
{
    // Runs before each test function and each data row, so the switches that
    // controlsFollowSwitches turns off do not leak into later rows or tests.
    QVERIFY(m_root.setMacEnabled(true));
    QVERIFY(m_root.setMicEnabled(true));
}

// root (id 0), alice (member of orvel-admin), erin (orvel-admin as primary
// group), bob (no administrator), and a group-only member "ghost".
void tst_UserMacPages::writeAccounts()
{
    // The entries cover ways to be an administrator or not: erin's fourth field, 990, matches the
    // group's number without her being listed as a member, daemon is a system account that must
    // not appear, and the last line has no fields and has to be skipped.
    QVERIFY(m_root.writeFile("/etc/passwd", "root:x:0:0:root:/root:/bin/sh\n"
                                            "daemon:x:1:1:daemon:/:/bin/false\n"
                                            "alice:x:1000:1000:Alice:/home/alice:/bin/sh\n"
                                            "bob:x:1001:1001:Bob:/home/bob:/bin/sh\n"
                                            "erin:x:1002:990:Erin:/home/erin:/bin/sh\n"
                                            "broken line\n"));
    // The space before ghost is deliberate input: administrators() expects the name back without
    // it. A failed QVERIFY here leaves only this helper, so its callers make it their last step.
    QVERIFY(m_root.writeFile("/etc/group", "root:x:0:\n"
                                           "users:x:100:alice,bob\n"
                                           "orvel-admin:x:990:alice, ghost\n"));
}

void tst_UserMacPages::linkFindsListsInOrder()
{
    MacTestTree tree;
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QCOMPARE(page.elementType(), QString("LocalUserMac"));
    QCOMPARE(page.secondElementType(), QString("LocalUser"));
    QCOMPARE(page.widgetMode(), int(UserMacElementWidget::LabelAndIntegrityMode));
    // Linking reports success only once all three lists are present, and may be called repeatedly
    // as they turn up. The lists are added one at a time below to show what a partial link already
    // does.
    QVERIFY(!page.linkExternalElements());

    // The integrity levels are used as soon as they are found.
    Element *iLevels = tree.addList("LocalMacILevels");
    tree.addItem(iLevels, 0, "Low");
    tree.addItem(iLevels, 63, "High");
    QVERIFY(!page.linkExternalElements());
    QCOMPARE(page.iLevels(), iLevels);
    // The count covers the items below the list, not the list node itself, which would give 1.
    QCOMPARE(page.iLevelsModel()->rowCount(), 2);
    QCOMPARE(page.findChild<QComboBox *>("m_iLevelComboBox")->count(), 2);

    Element *categories = tree.addList("LocalMacCategories");
    tree.addItem(categories, 2, "Finance");
    QVERIFY2(!page.linkExternalElements(), "no success without the levels");
    QCOMPARE(page.categories(), categories);
    // The categories list is already known to the page here, yet its model stays without a root
    // until the levels arrive in the next step.
    QVERIFY2(!page.categoriesModel()->rootNode(), "categories are rooted together with the levels");

    Element *levels = tree.addList("LocalMacLevels");
    tree.addItem(levels, 0, "Public");
    tree.addItem(levels, 3, "Secret");
    QVERIFY(page.linkExternalElements());
    QCOMPARE(page.levels(), levels);
    QCOMPARE(page.categoriesModel()->rootNode(), categories);
    QVERIFY(page.categoriesModel()->showsRootChildren());
    QCOMPARE(page.categoriesModel()->checkColumn(), 0);
    QCOMPARE(page.categoriesModel()->rowCount(), 1);
    QCOMPARE(page.minCategoriesModel()->rootNode(), categories);
    QCOMPARE(page.levelsModel()->rowCount(), 2);
    QCOMPARE(page.findChild<QComboBox *>("m_maxLevelComboBox")->count(), 2);
    // Linking again after success must keep returning true, so callers need not remember whether
    // it was done.
    QVERIFY(page.linkExternalElements());
}

void tst_UserMacPages::readFillsChoices()
{
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    QSignalSpy changedSpy(&page, &ViewEditElementWidget::changed);
    page.setCurrentElement(users.label);
    // Choosing a user blocks editing until that user's label has been read, so defaults cannot be
    // edited as though they were the label.
    QVERIFY(page.isEditBlocked());

    // The maximum mask 0x23 is 0x20 + 0x2 + 0x1, bits 5, 1 and 0, so the three sample categories
    // are checked below. The minimum mask 0x1 holds bit 0 alone, which leaves the second row of
    // its list unchecked.
    const auto read = labelData("alice", 1, 0x1, 3, 0x23, 63);
    page.afterSuccessfulRead(users.label, read.get());
    QVERIFY(!page.isEditBlocked());
    QVERIFY2(!page.isChanged() && changedSpy.isEmpty(), "filling the page is no change");
    QCOMPARE(page.findChild<QComboBox *>("m_minLevelComboBox")->currentText(), QString("1 \u2013 Internal"));
    QCOMPARE(page.findChild<QComboBox *>("m_maxLevelComboBox")->currentText(), QString("3 \u2013 Secret"));
    QCOMPARE(page.findChild<QComboBox *>("m_iLevelComboBox")->currentText(), QString("63 \u2013 High"));
    OneCheckTreeNodeModel *max = page.categoriesModel();
    QCOMPARE(max->data(max->index(0, 0)).toString(), QString("Personnel"));
    QCOMPARE(max->data(max->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(max->data(max->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(max->data(max->index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    OneCheckTreeNodeModel *min = page.minCategoriesModel();
    QCOMPARE(min->data(min->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(min->data(min->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The page is never shown here, so isVisible would be false in any case; isVisibleTo asks
    // whether the label would appear if the page were shown.
    QVERIFY(!page.findChild<QLabel *>("m_warningLabel")->isVisibleTo(&page));

    // A re-read of the categories list replaces its nodes; the checks stay.
    tree.categories()->clearDelete();
    tree.addItem(tree.categories(), 5, "Research");
    QCOMPARE(max->rowCount(), 1);
    QCOMPARE(max->data(max->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void tst_UserMacPages::exportsChosenLabel_data()
{
    QTest::addColumn<int>("minLevel");
    QTest::addColumn<int>("maxLevel");
    QTest::addColumn<QList<int>>("minChecked");
    QTest::addColumn<QList<int>>("maxChecked");
    QTest::addColumn<int>("iLevel");
    QTest::addColumn<qulonglong>("minCategory");
    QTest::addColumn<qulonglong>("maxCategory");
    QTest::newRow("nothing chosen") << 0 << 0 << QList<int>() << QList<int>() << 0 << 0x0ULL << 0x0ULL;
    // Digits turn into bits: categories 0 and 5 give 1 + 32 = 33, which is 0x21. In the next row,
    // digit 1 gives 0x2 and digits 0 and 1 together give 0x3.
    QTest::newRow("range 0 to 3, categories 0 and 5")
        << 0 << 3 << QList<int>() << QList<int>{0, 5} << 63 << 0x0ULL << 0x21ULL;
    QTest::newRow("both labels with categories")
        << 1 << 3 << QList<int>{1} << QList<int>{0, 1} << 0 << 0x2ULL << 0x3ULL;
}

void tst_UserMacPages::exportsChosenLabel()
{
    QFETCH(int, minLevel);
    QFETCH(int, maxLevel);
    QFETCH(QList<int>, minChecked);
    QFETCH(QList<int>, maxChecked);
    QFETCH(int, iLevel);
    QFETCH(qulonglong, minCategory);
    QFETCH(qulonglong, maxCategory);

    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    const auto read = labelData("alice", 0, 0, 0, 0, 0);
    page.afterSuccessfulRead(users.label, read.get());

    QVERIFY(choose(page.findChild<QComboBox *>("m_minLevelComboBox"), minLevel));
    QVERIFY(choose(page.findChild<QComboBox *>("m_maxLevelComboBox"), maxLevel));
    QVERIFY(choose(page.findChild<QComboBox *>("m_iLevelComboBox"), iLevel));
    for (int digit : maxChecked)
        QVERIFY(check(page.categoriesModel(), digit, true));
    for (int digit : minChecked)
        QVERIFY(check(page.minCategoriesModel(), digit, true));
    // In the first row each box is set to the value it already had, which must not count as a
    // change. The minimum categories need no term here, because the row that checks one also
    // checks maximum categories.
    QCOMPARE(page.isChanged(), minLevel || maxLevel || iLevel || !maxChecked.isEmpty());

    // The export returns a new object that the caller owns, hence the unique_ptr.
    const std::unique_ptr<ElementData> data(page.exportElementData());
    QCOMPARE(data->kind(), QString("ElementData"));
    // The keys of a QVariantMap come sorted, so this one comparison proves that no property is
    // missing and none is extra.
    QCOMPARE(data->properties().keys(),
             QStringList({"maxCategory", "maxILevel", "maxLevel", "minCategory", "minLevel", "name"}));
    QCOMPARE(data->name(), QString("alice"));
    QCOMPARE(data->property("name").toString(), QString("alice"));
    // The type is checked apart from the value because toInt would also accept a number held as
    // text.
    QCOMPARE(data->property("minLevel").type(), QVariant::Int);
    QCOMPARE(data->property("minLevel").toInt(), minLevel);
    QCOMPARE(data->property("maxLevel").toInt(), maxLevel);
    QCOMPARE(data->property("maxILevel").toInt(), iLevel);
    QCOMPARE(data->property("minCategory").type(), QVariant::ULongLong);
    QCOMPARE(data->property("minCategory").toULongLong(), minCategory);
    QCOMPARE(data->property("maxCategory").toULongLong(), maxCategory);
}

void tst_UserMacPages::unlistedValuesAreKept()
{
    // A label naming a level and a category that the lists do not hold (or
    // not yet): shown by number, exported unchanged.
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    // Bit 40 lies beyond 32 bits, so this also catches a mask cut to int on its way through the
    // page. The ULL suffix is needed for the shift itself.
    const auto read = labelData("alice", 0, 0, 7, (1ULL << 40) | 0x1, 0);
    page.afterSuccessfulRead(users.label, read.get());
    auto *maxLevel = page.findChild<QComboBox *>("m_maxLevelComboBox");
    QCOMPARE(maxLevel->currentText(), QString("7 (not defined)"));

    // Checking digit 1 adds 0x2 to the mask: 0x1 becomes 0x3, and bit 40, which has no row to show
    // it, has to survive the edit.
    QVERIFY(check(page.categoriesModel(), 1, true));
    const std::unique_ptr<ElementData> data(page.exportElementData());
    QCOMPARE(data->property("maxLevel").toInt(), 7);
    QCOMPARE(data->property("maxCategory").toULongLong(), (1ULL << 40) | 0x3);

    // The level list arrives later: the box follows it.
    tree.addItem(tree.levels(), 7, "Top");
    QCOMPARE(maxLevel->currentText(), QString("7 \u2013 Top"));
}

void tst_UserMacPages::exportsReadAsAfterTheFill_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::newRow("listed values") << labelData("alice", 1, 0x1, 3, 0x23, 63)->properties();
    QTest::newRow("values the lists lack") << labelData("alice", 0, 0, 7, (1ULL << 40) | 0x1, 5)->properties();
    // The read's own name differs from the title of the element it is for; both ways of exporting
    // have to settle on the same name.
    QTest::newRow("read named otherwise") << labelData("someone", 0, 0, 2, 0x4, 0)->properties();
    // This row gives masks as hexadecimal text and leaves out the name, the minimum level and the
    // integrity level, so it covers both conversion and defaults.
    QTest::newRow("masks as text") << QVariantMap{{"minCategory", "0x2"}, {"maxCategory", "0x6"}, {"maxLevel", 2}};
    QTest::newRow("nothing read") << QVariantMap();
}

void tst_UserMacPages::exportsReadAsAfterTheFill()
{
    QFETCH(QVariantMap, properties);
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    ElementData read;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        read.setProperty(it.key(), it.value());
    QVERIFY(page.exportsReadData());
    // Built before the page is filled, so the result can come only from the element and the read,
    // not from what the controls show. The same read is then put through the controls, and the two
    // exports must match.
    const std::unique_ptr<ElementData> built(page.exportReadData(users.label, read));
    page.afterSuccessfulRead(users.label, &read);
    const std::unique_ptr<ElementData> shown(page.exportElementData());
    QVERIFY(built);
    QCOMPARE(built->kind(), shown->kind());
    QCOMPARE(built->name(), shown->name());
    QCOMPARE(built->properties(), shown->properties());
    // QVariant may treat numbers of different types as equal, so the comparison of the maps does
    // not prove that the types match.
    for (const QString &key : shown->properties().keys())
        QCOMPARE(built->property(key).type(), shown->property(key).type());
}

void tst_UserMacPages::invalidLabelIsNotApplied()
{
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    // The base page is used directly, so nothing links it to lists or reads the switches. The
    // models and the MAC controls are set by hand; without the latter the category checks below
    // would be refused.
    UserMacElementWidget page(&users.module, mayEdit, UserMacElementWidget::LabelAndIntegrityMode);
    page.levelsModel()->setRootNodes({tree.levels()}, true);
    page.categoriesModel()->setRootNode(tree.categories(), true, 0);
    page.setMacControlsEnabled(true);
    page.setCurrentElement(users.label);
    const auto read = labelData("alice", 1, 0, 3, 0x1, 0);
    page.afterSuccessfulRead(users.label, read.get());
    auto *warning = page.findChild<QLabel *>("m_warningLabel");
    QSignalSpy requestSpy(&users.module, &Module::operationRequested);

    // The minimum mask becomes 0x2 while the maximum is 0x1. The minimum then holds a category the
    // maximum lacks, which makes the label invalid though the levels 1 and 3 are in order.
    QVERIFY(check(page.minCategoriesModel(), 1, true));
    QVERIFY(!page.isLabelValid());
    QVERIFY(warning->isVisibleTo(&page));
    page.applyContentChanges();
    QVERIFY(requestSpy.isEmpty());
    QVERIFY(check(page.minCategoriesModel(), 1, false));

    QVERIFY(choose(page.findChild<QComboBox *>("m_minLevelComboBox"), 3));
    QVERIFY(choose(page.findChild<QComboBox *>("m_maxLevelComboBox"), 0));
    QVERIFY(!page.isLabelValid());
    QCOMPARE(warning->text(), QString("The minimum level must not be higher than the maximum level."));
    page.applyContentChanges();
    QVERIFY(requestSpy.isEmpty());

    // Minimum and maximum are now both 3, and equal levels are valid. The same apply call that was
    // held back twice now sends its request.
    QVERIFY(choose(page.findChild<QComboBox *>("m_maxLevelComboBox"), 3));
    QVERIFY(page.isLabelValid());
    QVERIFY(!warning->isVisibleTo(&page));
    page.applyContentChanges();
    QCOMPARE(requestSpy.size(), 1);
    // The first index picks the emission and the second its argument, so this is the second
    // argument of the single request.
    QCOMPARE(requestSpy.at(0).at(1).value<OperationType>(), Operation::Update);
}

void tst_UserMacPages::controlsFollowSwitches_data()
{
    QTest::addColumn<bool>("mac");
    QTest::addColumn<bool>("mic");
    // Integrity on with MAC off shows that the two groups of controls are independent of each
    // other.
    QTest::newRow("MAC off, integrity on") << false << true;
    QTest::newRow("MAC off, integrity off") << false << false;
    QTest::newRow("MAC on, integrity off") << true << false;
    QTest::newRow("MAC on, integrity on") << true << true;
}

void tst_UserMacPages::controlsFollowSwitches()
{
    QFETCH(bool, mac);
    QFETCH(bool, mic);
    QVERIFY(m_root.setMacEnabled(mac));
    QVERIFY(m_root.setMicEnabled(mic));
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    // The switches were set before the page was built, yet its controls stay disabled until
    // linking succeeds.
    QVERIFY2(!page.macControlsEnabled() && !page.micControlsEnabled(), "both start disabled");
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    const auto read = labelData("alice", 0, 0, 3, 0x1, 63);
    page.afterSuccessfulRead(users.label, read.get());

    QCOMPARE(page.macControlsEnabled(), mac);
    QCOMPARE(page.micControlsEnabled(), mic);
    QCOMPARE(page.findChild<QComboBox *>("m_minLevelComboBox")->isEnabled(), mac);
    QCOMPARE(page.findChild<QComboBox *>("m_maxLevelComboBox")->isEnabled(), mac);
    QCOMPARE(page.categoriesModel()->isCheckable(), mac);
    QCOMPARE(page.categoriesModel()->flags(page.categoriesModel()->index(0, 0)).testFlag(Qt::ItemIsUserCheckable), mac);
    QCOMPARE(page.minCategoriesModel()->isCheckable(), mac);
    // A model that is not checkable must refuse the change itself, not merely lack the flag, so
    // the helper's result equals the switch.
    QCOMPARE(check(page.categoriesModel(), 1, true), mac);
    QVERIFY2(page.findChild<QTreeView *>("m_maxCategoriesTreeView")->isEnabled(), "the list still scrolls");
    QCOMPARE(page.findChild<QComboBox *>("m_iLevelComboBox")->isEnabled(), mic);

    // Without the right to edit nothing is enabled, whatever the switches.
    LocalUserMacElementWidget locked(tree.module(), &users.module, mayNotEdit);
    QVERIFY(locked.linkExternalElements());
    locked.setCurrentElement(users.label);
    locked.afterSuccessfulRead(users.label, read.get());
    QVERIFY(!locked.findChild<QComboBox *>("m_maxLevelComboBox")->isEnabled());
    QVERIFY(!locked.findChild<QComboBox *>("m_iLevelComboBox")->isEnabled());
    QVERIFY(!locked.categoriesModel()->isCheckable());
}

void tst_UserMacPages::readForAnotherUserIsIgnored()
{
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    auto *bob = new SupplementElement(&users.module, mayEdit);
    bob->setParent(&users.module);
    bob->setTitle("bob");
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    const auto own = labelData("alice", 0, 0, 1, 0, 0);
    page.afterSuccessfulRead(users.label, own.get());
    const auto other = labelData("bob", 0, 0, 3, 0x2, 63);
    // The read names an element that is not the current one, as a late answer would. Its values
    // all differ from the first read, so any that slipped through would show up in the export.
    page.afterSuccessfulRead(bob, other.get());
    const std::unique_ptr<ElementData> data(page.exportElementData());
    QCOMPARE(data->property("name").toString(), QString("alice"));
    QCOMPARE(data->property("maxLevel").toInt(), 1);

    // Switching to another user shows none of the previous one's label.
    page.setCurrentElement(bob);
    QVERIFY(page.isEditBlocked());
    const std::unique_ptr<ElementData> cleared(page.exportElementData());
    QCOMPARE(cleared->property("name").toString(), QString("bob"));
    QCOMPARE(cleared->property("maxLevel").toInt(), 0);
}

void tst_UserMacPages::labelOnlyMode()
{
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    UserMacElementWidget page(&users.module, mayEdit, UserMacElementWidget::LabelOnlyMode);
    page.iLevelsModel()->setRootNodes({tree.iLevels()}, true);
    QVERIFY(!page.findChild<QComboBox *>("m_iLevelComboBox")->isVisibleTo(&page));
    page.setCurrentElement(users.label);
    const auto read = labelData("alice", 0, 0, 0, 0, 63);
    page.afterSuccessfulRead(users.label, read.get());
    const std::unique_ptr<ElementData> data(page.exportElementData());
    // The box is hidden in this mode, but the level that was read must still be exported;
    // otherwise saving a label would reset the user's integrity level.
    QCOMPARE(data->property("maxILevel").toInt(), 63);
    QVERIFY2(page.hasAnotherHighMicAdmin(), "this mode never changes the integrity level");
}

void tst_UserMacPages::administrators()
{
    // Accounts from the passwd file come first in that file's order, and ghost, known only from
    // the group, follows them.
    QCOMPARE(IntegrityAdministrators::administrators(), QStringList({"root", "alice", "erin", "ghost"}));
    QVERIFY(m_root.writeFile("/var/lib/velcor/mic", "alice:63\nbob:63\nerin:3\n"));
    bool ok = false;
    QCOMPARE(IntegrityAdministrators::usersAtIntegrityLevel(63, &ok), QStringList({"alice", "bob"}));
    QVERIFY(ok);
    // The query means this level or higher: 63 and 3 both satisfy 3, so erin joins the two found
    // at 63.
    QCOMPARE(IntegrityAdministrators::usersAtIntegrityLevel(3), QStringList({"alice", "bob", "erin"}));

    // With the member list empty, alice and ghost drop out, while erin stays through her primary
    // group and root without any group entry. The account files are restored afterwards because
    // later tests share the root.
    QVERIFY(m_root.writeFile("/etc/group", "orvel-admin:x:990:\n"));
    QCOMPARE(IntegrityAdministrators::administrators(), QStringList({"root", "erin"}));
    writeAccounts();
}

void tst_UserMacPages::lastHighMicAdmin_data()
{
    QTest::addColumn<QByteArray>("micDatabase");
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("readLevel");
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("applied");

    const QByteArray twoAdmins = "alice:63\nerin:63\nbob:63\n";
    // Bob holds 63 but is no administrator, and erin is one but stands at 3. Alice is therefore
    // the last administrator at 63, and lowering her level must raise the question.
    const QByteArray oneAdmin = "alice:63\nerin:3\nbob:63\n";
    QTest::newRow("another administrator holds it") << twoAdmins << "alice" << 63 << 0 << 0 << false << true;
    QTest::newRow("root holds it too") << (oneAdmin + "root:63\n") << "alice" << 63 << 0 << 0 << false << true;
    // The answer is also the row's statement about the box: rows that expect no question pass 0 in
    // its place.
    QTest::newRow("last one, refused") << oneAdmin << "alice" << 63 << 0 << int(QMessageBox::No) << true << false;
    QTest::newRow("last one, confirmed") << oneAdmin << "alice" << 63 << 3 << int(QMessageBox::Yes) << true << true;
    QTest::newRow("a user who is no administrator") << oneAdmin << "bob" << 63 << 0 << 0 << false << true;
    QTest::newRow("level kept") << oneAdmin << "alice" << 63 << 63 << 0 << false << true;
    QTest::newRow("did not hold it") << oneAdmin << "erin" << 3 << 0 << 0 << false << true;
    // A null database stands for one that cannot be read (a folder in its
    // place): nobody else is known to hold the level.
    QTest::newRow("unreadable database, refused")
        << QByteArray() << "alice" << 63 << 0 << int(QMessageBox::No) << true << false;
}

void tst_UserMacPages::lastHighMicAdmin()
{
    QFETCH(QByteArray, micDatabase);
    QFETCH(QString, user);
    QFETCH(int, readLevel);
    QFETCH(int, newLevel);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, applied);

    const QString micPath = m_root.path() + "/var/lib/velcor/mic";
    // The previous row may have left a folder or a file at this path. Each call clears one kind,
    // so both are needed.
    QDir(micPath).removeRecursively();
    QFile::remove(micPath);
    // A folder in place of the database cannot be read as a file even by root, whereas removed
    // permissions would not stop a test run as root.
    if (micDatabase.isNull())
        QVERIFY(QDir().mkpath(micPath));
    else
        QVERIFY(m_root.writeFile("/var/lib/velcor/mic", micDatabase));
    MacTestTree tree;
    tree.fillSample();
    // Rows that read or choose level 3 need an entry for it, since choose() fails on a value the
    // box does not list.
    tree.addItem(tree.iLevels(), 3, "Middle");
    UserSide users;
    users.label->setTitle(user);
    LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
    QVERIFY(page.linkExternalElements());
    page.setCurrentElement(users.label);
    const auto read = labelData(user, 0, 0, 0, 0, readLevel);
    page.afterSuccessfulRead(users.label, read.get());
    QVERIFY(choose(page.findChild<QComboBox *>("m_iLevelComboBox"), newLevel));

    QSignalSpy requestSpy(&users.module, &Module::operationRequested);
    QString question;
    // Rows that expect no question still arm the timer with No, so an unexpected box is closed and
    // reported by the check below instead of blocking the run.
    answerNextQuestion(answer ? QMessageBox::StandardButton(answer) : QMessageBox::No, &question);
    page.applyContentChanges();
    // When no box opened, the timer is still pending. It must fire here, while question exists,
    // because it holds a pointer to that local variable.
    QCoreApplication::processEvents();
    // A null string means that no box came, which an empty text would not.
    QCOMPARE(!question.isNull(), asked);
    if (asked) {
        QVERIFY2(question.contains("Lower the integrity level of alice anyway?"), qPrintable(question));
        QCOMPARE(question.contains("could not be read"), micDatabase.isNull());
    }
    QCOMPARE(requestSpy.size(), applied ? 1 : 0);
}

void tst_UserMacPages::settingsSavedWhenLinked()
{
    MacTestTree tree;
    tree.fillSample();
    UserSide users;
    // Pages in earlier tests may already have saved their headers to the same settings, so the
    // group is cleared to make the first check meaningful.
    QSettings().remove("UserMacElementWidget");
    {
        // The user module is passed in the MAC module's place as well. It has none of the lists,
        // so linking fails and the page goes away at the end of the block unlinked.
        LocalUserMacElementWidget unlinked(&users.module, &users.module, mayEdit);
        QVERIFY(!unlinked.linkExternalElements());
    }
    QVERIFY2(!QSettings().contains("UserMacElementWidget/maxCategoriesHeader"), "nothing to save unlinked");
    {
        LocalUserMacElementWidget page(tree.module(), &users.module, mayEdit);
        QVERIFY(page.linkExternalElements());
        page.show();
        auto *view = page.findChild<QTreeView *>("m_maxCategoriesTreeView");
        // Other resize modes let the header compute the width and would override resizeSection.
        // The width 77 is merely a value to recognise when it is restored.
        view->header()->setSectionResizeMode(QHeaderView::Interactive);
        view->header()->resizeSection(1, 77);
    }
    QVERIFY(QSettings().contains("UserMacElementWidget/maxCategoriesHeader"));

    // A page that is never shown (a console command) saves the state it
    // was given, not the empty header of a view that never got its model.
    {
        LocalUserMacElementWidget hidden(tree.module(), &users.module, mayEdit);
        QVERIFY(hidden.linkExternalElements());
    }
    LocalUserMacElementWidget again(tree.module(), &users.module, mayEdit);
    QVERIFY(again.linkExternalElements());
    again.show();
    QCOMPARE(again.findChild<QTreeView *>("m_maxCategoriesTreeView")->header()->sectionSize(1), 77);

    // When the plug-in goes, the MAC module and its lists die before the
    // user MAC module and its page: the page still saves what it was shown.
    {
        // Both objects are held by pointers so that the lists can be destroyed first. Plain locals
        // declared in this order would end the other way round, page before lists.
        auto lists = std::make_unique<MacTestTree>();
        lists->fillSample();
        auto page = std::make_unique<LocalUserMacElementWidget>(lists->module(), &users.module, mayEdit);
        QVERIFY(page->linkExternalElements());
        page->show();
        auto *view = page->findChild<QTreeView *>("m_maxCategoriesTreeView");
        view->header()->setSectionResizeMode(QHeaderView::Interactive);
        view->header()->resizeSection(1, 91);
        lists.reset();
    }
    LocalUserMacElementWidget afterShutdown(tree.module(), &users.module, mayEdit);
    QVERIFY(afterShutdown.linkExternalElements());
    afterShutdown.show();
    // A width of 91, not the earlier 77, proves that the page saved its own header even though the
    // lists behind it were already gone.
    QCOMPARE(afterShutdown.findChild<QTreeView *>("m_maxCategoriesTreeView")->header()->sectionSize(1), 91);
}

// Builds a QApplication, which the widgets need, and runs the slots. The moc output is included
// after it because a class with Q_OBJECT that is defined in a source file needs its generated code
// in the same file.
QTEST_MAIN(tst_UserMacPages)
#include "tst_usermacpages.moc"
