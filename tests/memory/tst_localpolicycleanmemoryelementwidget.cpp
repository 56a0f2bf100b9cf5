/*
 * Drives the page for memory cleaning with data built in memory and checks its widgets, its models
 * and what it exports. init() makes a fresh test root, module and page for each test. Most tests
 * then pass readData() to afterSuccessfulRead(), change something through a model, a widget or
 * loadElementData(), and read the result back with exported(). describe() and changed() turn the
 * exported rows into short strings, so that a whole table is compared at once.
 */
#include "choicetreenodeproxymodel.h"
#include "choicewidget.h"
#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "element.h"
#include "elementdatajson.h"
#include "localpolicycleanmemoryelementwidget.h"
#include "localpolicycleanmemorymodule.h"
#include "memorytestroot.h"
#include "recordmodel.h"
#include "recordwidget.h"
#include "swapdeviceroottreenode.h"
#include "swapdevicetreenode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QJsonDocument>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// Returns a new record that the caller must hand to an owner, here the records list of the data. A
// spec that starts with a slash is its own device; any other, such as "LABEL=home", gets the fixed
// device /dev/sdx.
DeviceRecord *row(const QString &fsSpec, const QString &mountPoint, int cleanType, int cleanCount)
{
    auto *record = new DeviceRecord;
    record->fsSpec = fsSpec;
    record->device = fsSpec.startsWith(QLatin1String("/")) ? fsSpec : QStringLiteral("/dev/sdx");
    record->mountPoint = mountPoint;
    record->fsType = QStringLiteral("ext4");
    record->cleanType = cleanType;
    record->cleanCount = cleanCount;
    return record;
}

// A read's data: three file systems and two swap devices, one ignored.
std::unique_ptr<CleanMemoryElementData> readData(bool enabled = true)
{
    // The three rows cover the three clean types: "/" is off with count 0, "/home" has type 2 with
    // count 3, "/data" has type 1 with count 1. Tests address them by these positions, so a new
    // row belongs at the end.
    auto data = std::make_unique<CleanMemoryElementData>();
    data->records << row("/dev/sda1", "/", 0, 0) << row("LABEL=home", "/home", 2, 3) << row("UUID=0a1b", "/data", 1, 1);
    data->swapCleanupEnabled = enabled;
    // Names the first of the two swap nodes below, so one choice starts checked and the other
    // unchecked.
    data->ignoredSwaps = {QStringLiteral("/dev/sda5")};
    data->swapNodes << new SwapDeviceTreeNode(QStringLiteral("/dev/sda5"))
                    << new SwapDeviceTreeNode(QStringLiteral("/dev/sda6"));
    return data;
}

// One string per record in list order, as mount point, clean type and count: the "/home" row of
// readData() gives "/home|2|3".
QStringList describe(const QList<DeviceRecord *> &records)
{
    QStringList rows;
    for (const DeviceRecord *record : records)
        rows << QStringLiteral("%1|%2|%3").arg(record->mountPoint).arg(record->cleanType).arg(record->cleanCount);
    return rows;
}

// The rows of records the page marked changed: those the update applies.
QStringList changed(const QList<DeviceRecord *> &records)
{
    // Only pointers are copied; the records still belong to the list passed in, so the strings are
    // made before that list can go away.
    QList<DeviceRecord *> marked;
    std::copy_if(records.cbegin(), records.cend(), std::back_inserter(marked),
                 [](const DeviceRecord *record) { return record->isChanged(); });
    return describe(marked);
}

// A permission check that refuses for every module; readOnlyPageAllowsNoChange() builds its page
// with it.
bool denied(const Module &)
{
    return false;
}

} // namespace

// The fixture owns the root, the module and the latest export; the page and the element are
// borrowed from the module.
class tst_LocalPolicyCleanMemoryElementWidget : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls these three by their names: the first once before all tests, the other two
    // around each test function and around each data row of scriptedData().
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void readFillsThePage();
    void everyRowIsHandedOverWithItsMark();
    void swapSwitchTurnsTheChoicesOff();
    void readOnlyPageAllowsNoChange();
    void otherDataIsIgnored();
    void editors();
    void blockedRowRefusesAChange();
    // The _data suffix ties this slot to scriptedData(): QtTest runs it first to fill the table,
    // then runs the test once per row.
    void scriptedData_data();
    void scriptedData();

private:
    // Makes a new export on each call and deletes the one before, so a pointer or reference taken
    // from an earlier call must not be used after the next. The tests therefore call it afresh in
    // each check.
    CleanMemoryElementData *exported() const
    {
        m_exported.reset(dynamic_cast<CleanMemoryElementData *>(m_page->exportElementData()));
        return m_exported.get();
    }
    // These getters find the children by object name, so the names given in the page are part of
    // what the tests rely on; after a rename findChild() returns null.
    QGroupBox *enableBox() const { return m_page->findChild<QGroupBox *>(QStringLiteral("_enableGroupBox")); }
    ChoiceWidget *choices() const { return m_page->findChild<ChoiceWidget *>(QStringLiteral("_ignoreChoiceGroupBox")); }
    RecordWidget *table() const { return m_page->findChild<RecordWidget *>(QStringLiteral("_recordWidget")); }
    // Changes a cell through the model's setData() and passes on its answer, which is false when
    // the model refuses the value.
    bool edit(int rowIndex, int column, int value) const
    {
        RecordModel *model = m_page->recordModel();
        return model->setData(model->index(rowIndex, column), value);
    }

    // The order matters: members are destroyed from last to first, so the module goes before the
    // root it was made under, as in cleanup().
    std::unique_ptr<MemoryTestRoot> m_root;
    std::unique_ptr<LocalPolicyCleanMemoryModule> m_module;
    // Both pointers come from m_module and are not deleted here. They are stale once cleanup() has
    // reset the module, until the next init() sets them.
    Element *m_element = nullptr;
    LocalPolicyCleanMemoryElementWidget *m_page = nullptr;
    // Mutable because exported() is const but replaces the held export.
    mutable std::unique_ptr<CleanMemoryElementData> m_exported;
};

// Runs once before the first init(), since scriptedData() and blockedRowRefusesAChange() build
// data of this kind from JSON.
void tst_LocalPolicyCleanMemoryElementWidget::initTestCase()
{
    CleanMemoryElementData::registerJsonForm();
}

// Since this runs before each data row too, an edit or refusal in one row cannot show up in the
// next. A failed check here makes QtTest skip the test function.
void tst_LocalPolicyCleanMemoryElementWidget::init()
{
    m_root = std::make_unique<MemoryTestRoot>();
    QVERIFY(m_root->makeAdministrator());
    m_module = std::make_unique<LocalPolicyCleanMemoryModule>(nullptr);
    m_element = m_module->element(QStringLiteral("LocalPolicyCleanMemory"));
    QVERIFY(m_element);
    m_page = qobject_cast<LocalPolicyCleanMemoryElementWidget *>(
        m_module->elementWidget(QStringLiteral("LocalPolicyCleanMemory")));
    QVERIFY(m_page);
    // Without edit rights the page would stay blocked, and the editing tests would fail for a
    // reason that has nothing to do with them.
    QVERIFY2(m_page->isEditable(), "the test root should make this user an administrator");
    // The page takes read data only for its current element, as otherDataIsIgnored() checks, so
    // this must come before any read.
    m_page->setCurrentElement(m_element);
}

// Undoes init() in reverse: the export first, then the module with its page and element, and the
// root last, while nothing made under it is left.
void tst_LocalPolicyCleanMemoryElementWidget::cleanup()
{
    m_exported.reset();
    m_module.reset();
    m_root.reset();
}

// Looks at the page as created, before any read: the names, titles and layouts, and that it starts
// blocked.
void tst_LocalPolicyCleanMemoryElementWidget::form()
{
    QCOMPARE(m_page->objectName(), QStringLiteral("LocalPolicyCleanMemoryElementWidget"));
    QCOMPARE(m_page->size(), QSize(400, 300));
    QCOMPARE(m_page->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(m_page->elementType(), QStringLiteral("LocalPolicyCleanMemory"));
    QVERIFY(qobject_cast<QGridLayout *>(m_page->layout()));
    QCOMPARE(m_page->layout()->objectName(), QStringLiteral("gridLayout"));
    QVERIFY(enableBox()->isCheckable());
    // The swap box can be checked but starts off, while the deletion box below is a plain frame
    // without a check mark.
    QVERIFY(!enableBox()->isChecked());
    QCOMPARE(enableBox()->title(), QStringLiteral("Enable swap cleanup"));
    QCOMPARE(enableBox()->layout()->objectName(), QStringLiteral("gridLayout_2"));
    QCOMPARE(choices()->title(), QStringLiteral("Ignored swap partitions"));
    auto *secdel = m_page->findChild<QGroupBox *>(QStringLiteral("_secdelGroupBox"));
    QVERIFY(secdel && !secdel->isCheckable());
    QCOMPARE(secdel->title(), QStringLiteral("Guaranteed deletion of files and folders"));
    QCOMPARE(secdel->layout()->objectName(), QStringLiteral("gridLayout_3"));
    QCOMPARE(table()->settingsKey(), QStringLiteral("viewEditElementWidget/LocalPolicyCleanMemoryHeaderState"));
    QCOMPARE(m_page->recordModel()->columnCount(), 5);
    QCOMPARE(m_page->recordModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Clean"));
    QCOMPARE(m_page->choiceModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Device"));
    // Created blocked.
    QVERIFY(m_page->isEditBlocked());
    // The block reaches all three parts of the page. The first successful read lifts it, as
    // readFillsThePage() shows.
    QVERIFY(!enableBox()->isEnabled());
    QVERIFY(!choices()->isChoiceEnabled());
    QVERIFY(!table()->isEditEnabled());
}

// Reads twice, to check both the filling of an empty page and the replacement of what it showed.
void tst_LocalPolicyCleanMemoryElementWidget::readFillsThePage()
{
    auto data = readData();
    // A QPointer turns null when its object is deleted. It is taken before the read because the
    // read empties data->swapNodes.
    QPointer<SwapDeviceTreeNode> firstNode = data->swapNodes.first();
    m_page->afterSuccessfulRead(m_element, data.get());
    // The page took the rows and nodes over.
    QVERIFY(data->records.isEmpty());
    QVERIFY(data->swapNodes.isEmpty());
    QVERIFY(enableBox()->isChecked());
    QVERIFY(enableBox()->isEnabled());
    QVERIFY(choices()->isChoiceEnabled());
    QVERIFY(table()->isEditEnabled());
    QVERIFY(!m_page->isEditBlocked());
    // Filling the widgets must not count as a change by the user.
    QVERIFY(!m_page->isChanged());
    ChoiceTreeNodeProxyModel *choice = m_page->choiceModel();
    QCOMPARE(choice->rowCount(), 2);
    QCOMPARE(choice->data(choice->index(1, 0)).toString(), QStringLiteral("/dev/sda6"));
    // /dev/sda5 is in ignoredSwaps and so is checked; /dev/sda6 is not. A check mark here means
    // "ignored", not "cleaned".
    QCOMPARE(choice->data(choice->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(choice->data(choice->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(m_page->recordModel()->rowCount(), 3);
    // Row 1 is "/home" with clean type 2, and column 3 shows the type as the word "random" instead
    // of the number.
    QCOMPARE(m_page->recordModel()->data(m_page->recordModel()->index(1, 3)).toString(), QStringLiteral("random"));

    // A second read replaces the list and the table; the old nodes go.
    auto again = std::make_unique<CleanMemoryElementData>();
    again->records << row("/dev/sdb1", "/srv", 1, 4);
    again->swapNodes << new SwapDeviceTreeNode(QStringLiteral("/dev/sdc2"));
    m_page->afterSuccessfulRead(m_element, again.get());
    // The page owned the nodes it took and deleted the old ones during the second read; the test
    // runs no event loop in between.
    QVERIFY(!firstNode);
    QCOMPARE(choice->rowCount(), 1);
    QCOMPARE(choice->data(choice->index(0, 0)).toString(), QStringLiteral("/dev/sdc2"));
    QCOMPARE(m_page->recordModel()->rowCount(), 1);
    // The second data never sets swapCleanupEnabled, so its default applies: the box goes off and
    // the choices are turned off with it.
    QVERIFY(!enableBox()->isChecked());
    QVERIFY(!choices()->isChoiceEnabled());
}

// Separates two things the page keeps: the values of all rows, and the marks that say which rows
// were edited.
void tst_LocalPolicyCleanMemoryElementWidget::everyRowIsHandedOverWithItsMark()
{
    // Every row goes out (an export holds them all); the update applies the
    // marked ones.
    auto data = readData();
    m_page->afterSuccessfulRead(m_element, data.get());
    const QStringList read{"/|0|0", "/home|2|3", "/data|1|1"};
    QCOMPARE(describe(exported()->records), read);
    // Straight after a read no row is marked, though all three are exported.
    QVERIFY(changed(exported()->records).isEmpty());

    QVERIFY(edit(2, DeviceRecord::CleanColumn, 2)); // /data: signature -> random
    QVERIFY(m_page->isChanged());
    QVERIFY(edit(1, DeviceRecord::CleanColumn, 0)); // /home off ...
    QVERIFY(edit(1, DeviceRecord::CleanColumn, 2)); // ... and back: still changed
    // "/home" was read with count 3. Switching it off loses that count, and switching back to type
    // 2 starts at 1, so the row ends as 2|1 and not as 2|3. The list follows the table and not the
    // order of the edits: "/data" was edited first but comes last.
    QCOMPARE(changed(exported()->records), QStringList({"/home|2|1", "/data|2|1"}));
    QCOMPARE(describe(exported()->records), QStringList({"/|0|0", "/home|2|1", "/data|2|1"}));
    // Row edits leave the swap settings as they were read.
    QVERIFY(exported()->swapCleanupEnabled);
    QCOMPARE(exported()->ignoredSwaps, QSet<QString>({"/dev/sda5"}));
    // A copy: the page keeps its rows.
    QCOMPARE(m_page->recordModel()->rowCount(), 3);

    // A successful update forgets the changes.
    m_page->afterSuccessfulUpdate();
    // Only the marks are gone: the export still holds all three rows.
    QVERIFY(changed(exported()->records).isEmpty());
    QCOMPARE(exported()->records.size(), 3);
}

// Checks that the box controls whether the choices can be edited, but not which of them are kept.
void tst_LocalPolicyCleanMemoryElementWidget::swapSwitchTurnsTheChoicesOff()
{
    auto data = readData();
    m_page->afterSuccessfulRead(m_element, data.get());
    ChoiceTreeNodeProxyModel *choice = m_page->choiceModel();
    QVERIFY(choice->setData(choice->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(m_page->isChanged());
    // Clears the change made by the check mark, so that isChanged() below can only come from the
    // switch.
    m_page->setUnchanged();

    enableBox()->setChecked(false);
    QVERIFY(m_page->isChanged());
    QVERIFY(!choices()->isChoiceEnabled());
    // With the switch off the model itself refuses, so the rule holds for code that goes past the
    // view as well.
    QVERIFY(!choice->setData(choice->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!exported()->swapCleanupEnabled);
    // Switching off does not empty the list: /dev/sda5 came from the read, /dev/sda6 from the
    // check mark set above, and the refused uncheck removed nothing.
    QCOMPARE(exported()->ignoredSwaps, QSet<QString>({"/dev/sda5", "/dev/sda6"}));
    enableBox()->setChecked(true);
    QVERIFY(choices()->isChoiceEnabled());

    // The same effect by a direct call, without the box: 0 turns the choices off and 2 turns them
    // on again.
    m_page->enableCleanMemory(0);
    QVERIFY(!choices()->isChoiceEnabled());
    m_page->enableCleanMemory(2);
    QVERIFY(choices()->isChoiceEnabled());
}

void tst_LocalPolicyCleanMemoryElementWidget::readOnlyPageAllowsNoChange()
{
    // A second page on the same module, built with a permission check that refuses. Only that
    // check differs from m_page.
    LocalPolicyCleanMemoryElementWidget page(m_module.get(), &denied);
    page.setCurrentElement(m_element);
    auto data = readData();
    page.afterSuccessfulRead(m_element, data.get());
    // The data is shown ...
    QCOMPARE(page.recordModel()->rowCount(), 3);
    QCOMPARE(page.choiceModel()->rowCount(), 2);
    auto *box = page.findChild<QGroupBox *>(QStringLiteral("_enableGroupBox"));
    QVERIFY(box->isChecked());
    // ... but nothing can change.
    QVERIFY(page.isEditBlocked());
    QVERIFY(!box->isEnabled());
    // Both models must refuse, not just the widgets in front of them.
    QVERIFY(!page.recordModel()->setData(page.recordModel()->index(0, DeviceRecord::CleanColumn), 2));
    QVERIFY(!page.choiceModel()->setData(page.choiceModel()->index(1, 0), Qt::Checked, Qt::CheckStateRole));
    // setChecked() works on a disabled box too, so the box really toggles here; the page must
    // still not report a change.
    box->setChecked(false);
    QVERIFY(!page.isChanged());
    QVERIFY(!page.findChild<RecordWidget *>()->isEditEnabled());
    // Asking to lift the block has no effect on a page without edit rights.
    page.blockEditWidget(false);
    QVERIFY(page.isEditBlocked());
    QVERIFY(!box->isEnabled());
}

// Tries three calls the page must ignore: the wrong element, the wrong type of data, and no data.
void tst_LocalPolicyCleanMemoryElementWidget::otherDataIsIgnored()
{
    auto data = readData();
    // For another element, or data of another kind: nothing happens.
    Element other(m_module.get(), &Module::isAdministratorHierarchy, Element::OrdinaryKind);
    // The data is right, but "other" is not the page's current element.
    m_page->afterSuccessfulRead(&other, data.get());
    ElementData plain;
    m_page->afterSuccessfulRead(m_element, &plain);
    m_page->afterSuccessfulRead(m_element, nullptr);
    // The page moves rows out of data it accepts, so three rows left here show that it did not
    // touch this one.
    QCOMPARE(data->records.size(), 3);
    QCOMPARE(m_page->recordModel()->rowCount(), 0);
    QVERIFY(m_page->isEditBlocked());
}

// Asks the column delegates for their editors directly, so no window has to be shown.
void tst_LocalPolicyCleanMemoryElementWidget::editors()
{
    auto data = readData();
    m_page->afterSuccessfulRead(m_element, data.get());
    QTableView *view = table()->view();
    RecordModel *model = m_page->recordModel();
    // Must be declared before the editors. Locals are destroyed in reverse order, so the
    // unique_ptrs delete the editors first and the parent no longer has them as children to
    // delete.
    QWidget parent;
    const QModelIndex clean = model->index(1, DeviceRecord::CleanColumn);
    std::unique_ptr<QWidget> combo(
        view->itemDelegateForColumn(DeviceRecord::CleanColumn)->createEditor(&parent, {}, clean));
    auto *box = qobject_cast<QComboBox *>(combo.get());
    QVERIFY(box);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QStringLiteral("off"));
    QCOMPARE(box->itemText(2), QStringLiteral("random"));
    view->itemDelegateForColumn(DeviceRecord::CleanColumn)->setEditorData(box, clean);
    // Row 1 has clean type 2 and the entry at index 2 is chosen: an entry's position in the box is
    // its clean type.
    QCOMPARE(box->currentIndex(), 2);

    const QModelIndex count = model->index(1, DeviceRecord::CountColumn);
    std::unique_ptr<QWidget> spin(
        view->itemDelegateForColumn(DeviceRecord::CountColumn)->createEditor(&parent, {}, count));
    auto *spinBox = qobject_cast<QSpinBox *>(spin.get());
    QVERIFY(spinBox);
    // The same range bounds scripted data: the row with count 100 in scriptedData_data() is
    // refused by the page as "outside 1 to 99".
    QCOMPARE(spinBox->minimum(), 1);
    QCOMPARE(spinBox->maximum(), 99);
    // An "off" row's count cannot be edited at all.
    QVERIFY(!(model->flags(model->index(0, DeviceRecord::CountColumn)) & Qt::ItemIsEditable));
    // Row 1 has type 2, so its count stays editable; only the type makes the difference.
    QVERIFY(model->flags(model->index(1, DeviceRecord::CountColumn)) & Qt::ItemIsEditable);
}

void tst_LocalPolicyCleanMemoryElementWidget::blockedRowRefusesAChange()
{
    auto data = readData();
    // Set before the read, because the read takes the records out of data.
    data->records.at(1)->blockedReason = QStringLiteral("2 lines of /etc/fstab have this mount point");
    m_page->afterSuccessfulRead(m_element, data.get());
    // Returns false both when the JSON gives no data and when the page refuses it. The exact
    // refusal text checked below shows that the second case was met.
    const auto load = [this](const QByteArray &json, QString *refusal) {
        QJsonObject object = QJsonDocument::fromJson(json).object();
        object.insert(QStringLiteral("kind"), QStringLiteral("CleanMemoryElementData"));
        std::unique_ptr<ElementData> scripted(ElementDataJson::fromJson(object, nullptr));
        return scripted && m_page->loadElementData(*scripted, refusal);
    };
    QString refusal;
    // The values it has (an export holds them) are no change.
    QVERIFY(load(R"({"records": [{"mountPoint": "/home", "cleanType": 2, "cleanCount": 3}]})", &refusal));
    // The same row with another type is a real change, so the blocked reason now applies. The
    // refusal is the mount point, a colon and that reason.
    QVERIFY(!load(R"({"records": [{"mountPoint": "/home", "cleanType": 0}]})", &refusal));
    QCOMPARE(refusal, QStringLiteral("/home: 2 lines of /etc/fstab have this mount point"));
    QVERIFY(changed(exported()->records).isEmpty());
}

// Each row says whether the JSON becomes data (parsed), whether the page accepts it (taken), and
// what the page then exports. When parsed is false, only the reason is compared; the columns after
// it are just filled in.
void tst_LocalPolicyCleanMemoryElementWidget::scriptedData_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("reason");   // a part of the refusal
    QTest::addColumn<QStringList>("rows"); // what the page then hands over
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("ignored");

    const QStringList none;
    // The ignored list as readData() sets it, expected wherever the JSON leaves that list alone or
    // is refused.
    const QStringList read{"/dev/sda5"};
    // "/" was off with count 0. Type 2 without a count gives it count 1.
    QTest::newRow("row by mount point, count by the record's rule")
        << QByteArray(R"({"records": [{"mountPoint": "/", "cleanType": 2}]})") << true << true << ""
        << QStringList{"/|2|1"} << true << read;
    // The given list replaces the old one as a whole: /dev/sda5 is gone, and /dev/old is kept
    // though no swap node has that name.
    QTest::newRow("row by fsSpec with count, swap settings")
        << QByteArray(R"({"records": [{"fsSpec": "LABEL=home", "cleanType": 1, "cleanCount": 7}],
                          "swapCleanupEnabled": true, "ignoredSwaps": ["/dev/sda6", "/dev/old"]})")
        << true << true << "" << QStringList{"/home|1|7"} << true << QStringList{"/dev/old", "/dev/sda6"};
    QTest::newRow("type switched keeps the count")
        << QByteArray(R"({"records": [{"mountPoint": "/home", "cleanType": 1}]})") << true << true << ""
        << QStringList{"/home|1|3"} << true << read;
    // The page accepts this, but no row is marked, so the list of changed rows is empty.
    QTest::newRow("same values: nothing to hand over")
        << QByteArray(R"({"records": [{"mountPoint": "/home", "cleanType": 2, "cleanCount": 3}]})") << true << true
        << "" << none << true << read;
    // Only the switch changes; the ignored list stays as read. The row further down that also
    // empties the list is refused.
    QTest::newRow("swap off") << QByteArray(R"({"swapCleanupEnabled": false})") << true << true << "" << none << false
                              << read;
    QTest::newRow("unknown row") << QByteArray(R"({"records": [{"mountPoint": "/nowhere", "cleanType": 1}]})") << true
                                 << false << "is \"/nowhere\"." << none << true << read;
    // The spec belongs to "/home" and the mount point to "/", so no single row fits both. The
    // refusal quotes both values.
    QTest::newRow("both fields must match")
        << QByteArray(R"({"records": [{"fsSpec": "LABEL=home", "mountPoint": "/", "cleanType": 1}]})") << true << false
        << "No file system of /etc/fstab is \"LABEL=home /\"." << none << true << read;
    QTest::newRow("ignored changed with the wiper off")
        << QByteArray(R"({"swapCleanupEnabled": false, "ignoredSwaps": []})") << true << false << "swap cleanup enabled"
        << none << true << read;
    QTest::newRow("swap list changed") << QByteArray(R"({"swapNodes": ["/dev/sdq1"]})") << true << false << "/etc/fstab"
                                       << none << true << read;
    // The first entry is valid and comes first, yet no row is changed: one bad entry refuses the
    // whole data.
    QTest::newRow("a refused row leaves the others")
        << QByteArray(R"({"records": [{"mountPoint": "/", "cleanType": 1}, {"mountPoint": "/x", "cleanType": 1}]})")
        << true << false << "/x" << none << true << read;
    QTest::newRow("clean type 3") << QByteArray(R"({"records": [{"mountPoint": "/", "cleanType": 3}]})") << false
                                  << false << "cleanType" << none << true << read;
    QTest::newRow("off with a count") << QByteArray(
        R"({"records": [{"mountPoint": "/", "cleanType": 0, "cleanCount": 2}]})")
                                      << false << false << "count 0" << none << true << read;
    QTest::newRow("on with count 0") << QByteArray(
        R"({"records": [{"mountPoint": "/", "cleanType": 1, "cleanCount": 0}]})")
                                     << false << false << "at least 1" << none << true << read;
    QTest::newRow("count not a number") << QByteArray(
        R"({"records": [{"mountPoint": "/", "cleanType": 1, "cleanCount": "2"}]})")
                                        << false << false << "whole number" << none << true << read;
    QTest::newRow("no row named") << QByteArray(R"({"records": [{"cleanType": 1}]})") << false << false
                                  << "names no file system" << none << true << read;
    // 100 passes the parser and is stopped by the page, while the next row's 1000000000 is over
    // the parser's own limit of 999999999.
    QTest::newRow("count above the editor's range")
        << QByteArray(R"({"records": [{"mountPoint": "/home", "cleanType": 2, "cleanCount": 100}]})") << true << false
        << "outside 1 to 99" << none << true << read;
    QTest::newRow("count the program does not take")
        << QByteArray(R"({"records": [{"mountPoint": "/", "cleanType": 1, "cleanCount": 1000000000}]})") << false
        << false << "at most 999999999" << none << true << read;
    // The delimiter j is needed because the JSON contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    QTest::newRow("ignored name a shell would run") << QByteArray(R"j({"ignoredSwaps": ["/dev/sda5", "$(reboot)"]})j")
                                                    << false << false << "no device path" << none << true << read;
    QTest::newRow("ignored name in backquotes") << QByteArray(R"({"ignoredSwaps": ["`reboot`"]})") << false << false
                                                << "no device path" << none << true << read;
    // The raw string keeps both backslashes and the JSON parser makes one of them. The expected
    // value is an ordinary literal, where two also mean one.
    QTest::newRow("ignored udev name with an escape")
        << QByteArray(R"({"ignoredSwaps": ["/dev/disk/by-label/my\\x20swap"]})") << true << true << "" << none << true
        << QStringList{"/dev/disk/by-label/my\\x20swap"};
    // In the raw string \n stays two characters; the JSON parser turns it into a real line break
    // inside the name.
    QTest::newRow("name that would break the file") << QByteArray(R"({"ignoredSwaps": ["/dev/a\nENABLED=N"]})") << false
                                                    << false << "no device name" << none << true << read;
}

void tst_LocalPolicyCleanMemoryElementWidget::scriptedData()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, parsed);
    QFETCH(bool, taken);
    QFETCH(QString, reason);
    auto data = readData();
    m_page->afterSuccessfulRead(m_element, data.get());

    QJsonObject object = QJsonDocument::fromJson(json).object();
    // Malformed JSON gives an empty object, so this catches a typing error in the table. It must
    // come before the insert, which would make any object non-empty.
    QVERIFY(!object.isEmpty());
    object.insert(QStringLiteral("kind"), QStringLiteral("CleanMemoryElementData"));
    QString error;
    std::unique_ptr<ElementData> scripted(ElementDataJson::fromJson(object, &error));
    QCOMPARE(bool(scripted), parsed);
    // Without data there is nothing to load, so the remaining columns are not looked at.
    if (!parsed) {
        QVERIFY2(error.contains(reason), qPrintable(error));
        return;
    }
    QString refusal;
    QCOMPARE(m_page->loadElementData(*scripted, &refusal), taken);
    if (!taken)
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    // A refusal shows nothing of the data.
    QCOMPARE(m_page->isChanged(), taken);
    QTEST(changed(exported()->records), "rows");
    QTEST(exported()->swapCleanupEnabled, "enabled");
    // A set has no fixed order, so the names are sorted before they are compared with the list in
    // the table.
    QTEST(CleanMemoryElementData::sorted(exported()->ignoredSwaps), "ignored");
}

// Makes a QApplication, which the widgets need. The moc include follows because the Q_OBJECT class
// is defined in this source file.
QTEST_MAIN(tst_LocalPolicyCleanMemoryElementWidget)
#include "tst_localpolicycleanmemoryelementwidget.moc"
