/*
 * Tests the page of a device access control record and the page of a rule, working on a real
 * LocalDeviceModule whose user, group and MAC lists come from small in-memory modules. Pages
 * builds that set, and its showRecord() hands the page a read result directly. The tests then
 * load, edit or apply data and compare what the page exports or the reason it gives for a refusal.
 * Every test creates its DeviceTestRoot before the modules, so the root is destroyed after them.
 * The MAC state is a file under that root and has to be written before the page is expected to
 * reflect it.
 */
#include "devicetestsupport.h"

#include "acceptormodule.h"
#include "containerelement.h"
#include "expressionrecord.h"
#include "localdevicecommittask.h"
#include "localdevicedeviceelement.h"
#include "localdeviceelementwidget.h"
#include "localdevicemodule.h"
#include "localdeviceruleelement.h"
#include "localruleelementwidget.h"
#include "macelementdata.h"
#include "onechecktreenodemodel.h"
#include "treenodemodel.h"

#include "recordmodel.h"
#include "taskobserver.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace {

// Answers true for whatever module it is given, so no element built with it is held back by this
// function.
bool anyone(const Module &)
{
    return true;
}

// A donor module with lists holding items of the given titles; MAC lists
// get MacElementData items numbered from 0.
class DonorModule : public Module
{
public:
    // The name has to equal the third argument of an acceptor in Pages: the page finds a donor's
    // lists through it, as linksNothingWithoutUsers() shows by renaming one.
    DonorModule(const QString &name, const QList<QPair<QString, QStringList>> &lists)
        : Module(name, nullptr)
    {
        for (const auto &list : lists) {
            auto *container = new ContainerElement(this, &anyone);
            container->setOperationType(list.first);
            // The list counts as read from the start. performOperation() below does nothing, so no
            // read could ever fill it.
            container->setFetched(true);
            // Numbering restarts for each list: "Open" is level 0 and "Secret" level 1, while
            // "Personnel" is category 0 and "Finance" category 1. Reordering the titles changes
            // what the numbers in fullRecord() refer to.
            int value = 0;
            for (const QString &title : list.second) {
                auto *item = new Element(this, &anyone, Element::OrdinaryKind);
                item->setTitle(title);
                // User and group items carry this data as well; the constructor does not tell the
                // lists apart.
                auto *data = new MacElementData;
                data->setValue(value++);
                data->setSynonym(title);
                item->setElementData(data);
                container->append(item);
            }
            appendElement(container);
        }
    }
    // An operation asked of a donor ends here, so its lists keep exactly what the constructor put
    // in them.
    void performOperation(ContextOperation *, OperationType, ElementData *, int) override { }
};

// The order of the fields matters. The device module is given pointers to the acceptors, so they
// are declared, and thus constructed, before it. Destruction runs the other way round: the device
// goes first, while acceptors and donors still exist.
struct Pages
{
    // With withMac false no module named LocalMacModule exists, although macAcceptor still asks
    // for it; a test can call addMac() later.
    explicit Pages(bool withMac = true)
        : users(QStringLiteral("LocalUserModule"), {{QStringLiteral("LocalUsers"), {"alice", "bob"}}})
        , groups(QStringLiteral("LocalGroupModule"), {{QStringLiteral("LocalGroups"), {"lp", "users"}}})
        , userAcceptor(QStringLiteral("u"), 3, QStringLiteral("LocalUserModule"), QString(), nullptr)
        , groupAcceptor(QStringLiteral("g"), 3, QStringLiteral("LocalGroupModule"), QString(), nullptr)
        , macAcceptor(QStringLiteral("m"), 3, QStringLiteral("LocalMacModule"), QString(), nullptr)
        , device(&userAcceptor, &groupAcceptor, &macAcceptor, nullptr)
    {
        if (withMac)
            addMac();
        // The names a record lists as its rules are checked against these titles: "USB disks" from
        // fullRecord() is found, "Nope" is not.
        for (const char *name : {"USB disks", "Card readers"}) {
            auto *rule = new LocalDeviceRuleElement(&device, &anyone);
            rule->setTitle(QString::fromUtf8(name));
            rule->setElementData(new RuleLightElementData(ruleData(QString::fromUtf8(name), true)));
            device.rules()->append(rule);
        }
        device.rules()->setFetched(true);
        // The casts give null if the module returns another kind of widget; linksTheLists() and
        // rulePage() check for that.
        page = qobject_cast<LocalDeviceElementWidget *>(device.elementWidget(QStringLiteral("LocalDeviceDevice")));
        rulePage = qobject_cast<LocalRuleElementWidget *>(device.elementWidget(QStringLiteral("LocalDeviceRule")));
    }

    void addMac()
    {
        // The list type is spelled out because make_unique cannot deduce a type from nested
        // braces. A second call would replace the donor and destroy the earlier one.
        mac = std::make_unique<DonorModule>(
            QStringLiteral("LocalMacModule"),
            QList<QPair<QString, QStringList>>{{QStringLiteral("LocalMacCategories"), {"Personnel", "Finance"}},
                                               {QStringLiteral("LocalMacLevels"), {"Open", "Secret"}}});
    }

    // Shows a record on the page as its read would.
    Element *showRecord(const DeviceHeavyElementData &data)
    {
        // The node carries only the light data, as an entry in the list does; the full record
        // reaches the page through afterSuccessfulRead(). Each call appends another node and
        // leaves the earlier ones in the list.
        auto *node = new LocalDeviceDeviceElement(&device, &anyone);
        node->setTitle(data.name());
        node->setElementData(new DeviceLightElementData(data));
        device.devices()->append(node);
        page->setRole(ViewEditRole);
        page->setCurrentElement(node);
        // Lists are linked before the record arrives, so the page already has its choices when the
        // values are shown.
        page->linkExternalElements();
        // This copy lives only until the function returns, so the page must take what it needs
        // during the call.
        DeviceHeavyElementData read(data);
        page->afterSuccessfulRead(node, &read);
        return node;
    }

    DonorModule users;
    DonorModule groups;
    // Null until addMac() runs.
    std::unique_ptr<DonorModule> mac;
    AcceptorModule userAcceptor;
    AcceptorModule groupAcceptor;
    AcceptorModule macAcceptor;
    LocalDeviceModule device;
    // Both pages are obtained from the device module and are not deleted here.
    LocalDeviceElementWidget *page = nullptr;
    LocalRuleElementWidget *rulePage = nullptr;
};

// A record whose values can all be found in the lists of Pages, so that loading it unchanged is
// accepted. A test that expects a refusal spoils one value of it.
DeviceHeavyElementData fullRecord()
{
    DeviceHeavyElementData data
        = recordData(QStringLiteral("Disk"), {QStringLiteral("SUBSYSTEM==\"block\"")}, {QStringLiteral("USB disks")});
    data.setUser(QStringLiteral("alice"));
    data.setGroup(QStringLiteral("users"));
    // Octal: 0640 is 416 in decimal, read and write for the owner and read for the group.
    data.setMode(0640);
    // The line break checks that the page keeps a description of several lines.
    data.setDescription(QStringLiteral("two\nlines"));
    // The second level, "Secret", as levels count from 0.
    data.setLevel(1);
    // Categories are a bit mask over the item values: 0x2 is bit 1, "Finance".
    data.setCategories(0x2);
    // Bits 0 and 3, while the failure mask below has bit 0 alone. The masks differ so that
    // swapping them would show up.
    data.setSuccessAudit(0x9);
    data.setFailAudit(0x1);
    return data;
}

// Gives the expressions as text, so that two sets of data holding separate record objects can be
// compared by content. It serves rules and device records alike.
QStringList texts(const RuleHeavyElementData &data)
{
    QStringList list;
    // The cast is unchecked: it relies on the list holding nothing but ExpressionRecord objects.
    for (const Record *record : data.expressions())
        list.append(static_cast<const ExpressionRecord *>(record)->toString());
    return list;
}

// A failed QVERIFY returns from this helper only; the test is marked as failed, but the calling
// function goes on.
void setMacRunning(DeviceTestRoot &root, bool on)
{
    QVERIFY(root.setContent(QStringLiteral("/var/lib/orvel/mac-running"), on ? "on\n" : "off\n"));
}

} // namespace

// Qt Test runs the private slots in the order declared, and runs a slot once for each row of its
// _data() partner. The class has no fields, so nothing is carried in it from one slot to the next.
class tst_LocalDevicePages : public QObject
{
    Q_OBJECT

private slots:
    void linksTheLists();
    void linksNothingWithoutUsers();
    void linksWithoutMacPlugin();
    void macTabFollowsTheSystem();
    void showsAndExportsARecord();
    void loadRefusals_data();
    void loadRefusals();
    void rulesCheckedOnAPageWithoutLists();
    void applyRefusals_data();
    void applyRefusals();
    void createRoleStartsEmpty();
    void rulePage();
    void failedCommitShownOnPages();
};

void tst_LocalDevicePages::linksTheLists()
{
    DeviceTestRoot root;
    Pages pages;
    QVERIFY(pages.page);
    QCOMPARE(pages.page->elementType(), QStringLiteral("LocalDeviceDevice"));
    QVERIFY(pages.page->linkExternalElements());
    QCOMPARE(pages.page->userModel()->rowCount(), 2);
    QCOMPARE(pages.page->groupModel()->rowCount(), 2);
    QCOMPARE(pages.page->ruleModel()->rowCount(), 2);
    QCOMPARE(pages.page->levelModel()->rowCount(), 2);
    QCOMPARE(pages.page->categoryModel()->rowCount(), 2);
    // Columns count from 0, so the check boxes of the categories are in the second one.
    QCOMPARE(pages.page->categoryModel()->checkColumn(), 1);
}

void tst_LocalDevicePages::linksNothingWithoutUsers()
{
    DeviceTestRoot root;
    Pages pages;
    // The donor still exists but is no longer found under the name its acceptor asks for. Linking
    // then fails as a whole: groups and rules stay empty too, although their lists are there.
    pages.users.setObjectName(QStringLiteral("Renamed"));
    QVERIFY(!pages.page->linkExternalElements());
    QCOMPARE(pages.page->groupModel()->rowCount(), 0);
    QCOMPARE(pages.page->ruleModel()->rowCount(), 0);
}

void tst_LocalDevicePages::linksWithoutMacPlugin()
{
    DeviceTestRoot root;
    Pages pages(false);
    // Missing MAC lists are no failure, unlike missing users; the two MAC models just stay empty.
    QVERIFY(pages.page->linkExternalElements());
    QCOMPARE(pages.page->levelModel()->rowCount(), 0);
    QCOMPARE(pages.page->categoryModel()->rowCount(), 0);
    // Linking again with nothing new must succeed as well, since the page may be linked more than
    // once.
    QVERIFY(pages.page->linkExternalElements());
    // The MAC plug-in's lists are looked up again at every call.
    pages.addMac();
    QVERIFY(pages.page->linkExternalElements());
    QCOMPARE(pages.page->levelModel()->rowCount(), 2);
    QCOMPARE(pages.page->categoryModel()->rowCount(), 2);
}

void tst_LocalDevicePages::macTabFollowsTheSystem()
{
    DeviceTestRoot root;
    // Written before the pages are built, because the first check is made with no record shown.
    setMacRunning(root, false);
    Pages pages;
    QVERIFY(!pages.page->isMacTabEnabled());
    setMacRunning(root, true);
    // After each change of the state a record is shown before the tab is checked; the test does
    // not expect the tab to follow the file by itself.
    pages.showRecord(fullRecord());
    QVERIFY(pages.page->isMacTabEnabled());
    setMacRunning(root, false);
    pages.showRecord(recordData(QStringLiteral("Other")));
    QVERIFY(!pages.page->isMacTabEnabled());
}

void tst_LocalDevicePages::showsAndExportsARecord()
{
    DeviceTestRoot root;
    setMacRunning(root, true);
    Pages pages;
    const DeviceHeavyElementData record = fullRecord();
    pages.showRecord(record);
    QVERIFY(!pages.page->isEditBlocked());
    // The caller owns the exported data, hence the unique_ptr.
    const std::unique_ptr<ElementData> exported(pages.page->exportElementData());
    const auto *data = dynamic_cast<const DeviceHeavyElementData *>(exported.get());
    QVERIFY(data);
    QCOMPARE(data->name(), record.name());
    QCOMPARE(data->isEnabled(), true);
    QCOMPARE(data->description(), record.description());
    QCOMPARE(data->user(), QStringLiteral("alice"));
    QCOMPARE(data->group(), QStringLiteral("users"));
    QCOMPARE(data->mode(), 0640);
    QCOMPARE(texts(*data), texts(record));
    QCOMPARE(data->level(), 1);
    QCOMPARE(data->categories(), quint64(0x2));
    QCOMPARE(data->successAudit(), quint64(0x9));
    QCOMPARE(data->failAudit(), quint64(0x1));
    QCOMPARE(data->rules(), QStringList{QStringLiteral("USB disks")});

    // Values no list holds (a user, rule and audit bit of an older time)
    // are kept as read.
    DeviceHeavyElementData old = recordData(QStringLiteral("Old"), {}, {QStringLiteral("Gone rule")});
    // The lists hold only alice and bob, and levels 0 and 1, so neither carol nor level 7 can be
    // chosen. loadElementData() would refuse such values, but a read must not lose them, or saving
    // an unrelated edit would alter the record.
    old.setUser(QStringLiteral("carol"));
    old.setSuccessAudit(0x80000000);
    old.setLevel(7);
    pages.showRecord(old);
    const std::unique_ptr<ElementData> kept(pages.page->exportElementData());
    const auto *oldData = dynamic_cast<const DeviceHeavyElementData *>(kept.get());
    QCOMPARE(oldData->user(), QStringLiteral("carol"));
    QCOMPARE(oldData->rules(), QStringList{QStringLiteral("Gone rule")});
    QCOMPARE(oldData->successAudit(), quint64(0x80000000));
    QCOMPARE(oldData->level(), 7);
}

// A page that could not attach its lists (no accounts to choose from)
// still checks a record's rules against the rules list that was read.
void tst_LocalDevicePages::rulesCheckedOnAPageWithoutLists()
{
    DeviceTestRoot root;
    setMacRunning(root, true);
    // No acceptors at all, so there are no users or groups to link. Pages cannot be used here, as
    // it always brings accounts.
    LocalDeviceModule device(nullptr, nullptr, nullptr, nullptr);
    auto *stored = new LocalDeviceRuleElement(&device, &anyone);
    stored->setTitle(QStringLiteral("USB disks"));
    device.rules()->append(stored);
    device.rules()->setFetched(true);
    auto *page = qobject_cast<LocalDeviceElementWidget *>(device.elementWidget(QStringLiteral("LocalDeviceDevice")));
    QVERIFY(page);
    const DeviceHeavyElementData shown
        = recordData(QStringLiteral("Disk"), {QStringLiteral("SUBSYSTEM==\"block\"")}, {});
    auto *node = new LocalDeviceDeviceElement(&device, &anyone);
    node->setTitle(shown.name());
    node->setElementData(new DeviceLightElementData(shown));
    device.devices()->append(node);
    page->setRole(ViewEditRole);
    page->setCurrentElement(node);
    // The failure is the condition this test needs: from here on the page has no linked lists.
    QVERIFY(!page->linkExternalElements());
    DeviceHeavyElementData read(shown);
    page->afterSuccessfulRead(node, &read);

    DeviceHeavyElementData data(shown);
    data.setRules({QStringLiteral("Nope")});
    QString reason;
    QVERIFY(!page->loadElementData(data, &reason));
    QCOMPARE(reason, QStringLiteral("There is no rule \"Nope\"."));
    // The same data with a known rule is taken, which shows that the refusal above came from the
    // rule name and not from the missing accounts.
    data.setRules({QStringLiteral("USB disks")});
    QVERIFY2(page->loadElementData(data, &reason), qPrintable(reason));
}

// The field column names the one value loadRefusals() spoils; an empty field leaves the record
// valid.
void tst_LocalDevicePages::loadRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("macOn");
    QTest::addColumn<QString>("reason"); // empty: taken
    QTest::newRow("all fields") << "" << true << "";
    QTest::newRow("rule data") << "kind" << true
                               << "The page of a device access control record takes DeviceHeavyElementData, not "
                                  "RuleHeavyElementData.";
    QTest::newRow("unknown user") << "user" << true << "There is no user \"mallory\".";
    QTest::newRow("unknown group") << "group" << true << "There is no group \"wheel\".";
    // One past the limit: octal 10000 is 4096, and 07777 is 4095. The message prints the mode in
    // octal.
    QTest::newRow("mode too big") << "mode" << true << "The access mode 10000 is outside the range 0 to 07777.";
    QTest::newRow("unknown rule") << "rule" << true << "There is no rule \"Nope\".";
    // Two separate checks: 300 fails the range itself, while 9 in the next row is within range but
    // not among the levels 0 and 1.
    QTest::newRow("level out of range") << "level" << true << "Level 300 is outside the range 0 to 255.";
    QTest::newRow("level not defined") << "undefined level" << true << "Level 9 is not defined.";
    // 0x8 is bit 3, and only bits 0 and 1 have a category.
    QTest::newRow("category not defined") << "category" << true << "The categories 0x8 are not defined.";
    // The new level is 0, which is defined, so only the switched-off MAC can be the cause of the
    // refusal.
    QTest::newRow("label while MAC is off")
        << "label" << false << "The MAC label cannot be changed while mandatory access control is off.";
    // With MAC off, data that repeats the label shown is still taken, so the other fields stay
    // editable.
    QTest::newRow("same label while MAC is off") << "" << false << "";
    QTest::newRow("unknown audit event") << "audit" << true << "The audit events 0x100000 are not known.";
}

void tst_LocalDevicePages::loadRefusals()
{
    QFETCH(QString, field);
    QFETCH(bool, macOn);
    DeviceTestRoot root;
    setMacRunning(root, macOn);
    Pages pages;
    const DeviceHeavyElementData shown = fullRecord();
    pages.showRecord(shown);
    // A record just read counts as unchanged; the later isChanged() checks depend on this.
    QVERIFY(!pages.page->isChanged());

    DeviceHeavyElementData data = fullRecord();
    // Changed in every row, so a load that took over some fields before refusing would be seen in
    // the description.
    data.setDescription(QStringLiteral("changed"));
    if (field == QLatin1String("user"))
        data.setUser(QStringLiteral("mallory"));
    if (field == QLatin1String("group"))
        data.setGroup(QStringLiteral("wheel"));
    if (field == QLatin1String("mode"))
        data.setMode(010000);
    if (field == QLatin1String("rule"))
        data.setRules({QStringLiteral("Nope")});
    if (field == QLatin1String("level"))
        data.setLevel(300);
    if (field == QLatin1String("undefined level"))
        data.setLevel(9);
    if (field == QLatin1String("category"))
        data.setCategories(0x8);
    if (field == QLatin1String("label"))
        data.setLevel(0);
    if (field == QLatin1String("audit"))
        data.setFailAudit(0x100000);
    const RuleHeavyElementData rule = ruleData(QStringLiteral("Disk"), true);
    // The cast gives both branches the base type, so the reference binds to the original object
    // and its dynamic type is kept for the page to test.
    const ElementData &given = field == QLatin1String("kind") ? static_cast<const ElementData &>(rule) : data;

    QString given_reason;
    const bool taken = pages.page->loadElementData(given, &given_reason);
    QFETCH(QString, reason);
    // The reason starts empty and must stay so when the data is taken.
    QCOMPARE(given_reason, reason);
    const std::unique_ptr<ElementData> exported(pages.page->exportElementData());
    const auto *now = dynamic_cast<const DeviceHeavyElementData *>(exported.get());
    if (reason.isEmpty()) {
        QVERIFY(taken);
        QVERIFY(pages.page->isChanged());
        QCOMPARE(now->description(), QStringLiteral("changed"));
    } else {
        QVERIFY(!taken);
        QVERIFY(!pages.page->isChanged());
        // Nothing of the refused data shows.
        QCOMPARE(now->description(), shown.description());
    }
}

// An empty reason marks the row whose edits are expected to go through. The first row shows that a
// name of nothing but a blank counts as no name.
void tst_LocalDevicePages::applyRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no name") << " "
                             << "KERNEL==\"sd*\""
                             << "A device access control record needs a name.";
    QTest::newRow("expression not valid") << "Disk"
                                          << "KERNEL=sd*"
                                          << "The expression \"KERNEL=sd*\" is not valid.";
    QTest::newRow("sent") << "Disk"
                          << "KERNEL==\"sd*\""
                          << "";
}

void tst_LocalDevicePages::applyRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, expression);
    DeviceTestRoot root;
    Pages pages;
    // Set up before the edits, so that a refusal at any step is counted.
    QSignalSpy refused(pages.page, &ViewEditElementWidget::changeRefused);
    pages.showRecord(recordData(QStringLiteral("Disk")));
    // The user's edits: a name and a typed expression row.
    QLineEdit *nameEdit = pages.page->findChild<QLineEdit *>();
    QVERIFY(nameEdit);
    nameEdit->setText(name);
    auto *model = pages.page->findChild<RecordModel *>();
    QVERIFY(model);
    // The row has to exist before setData() can fill it, as when a user adds a row and types into
    // it.
    QVERIFY(model->insertRows(0, 1));
    QVERIFY(model->setData(model->index(0, 0), expression));
    pages.page->changeContent();
    pages.page->applyContentChanges();
    QFETCH(QString, reason);
    // A refusal is told twice, in the page's hint and in the signal, with the same text; with no
    // refusal the hint is empty.
    QCOMPARE(pages.page->hint(), reason);
    QCOMPARE(refused.size(), reason.isEmpty() ? 0 : 1);
    if (!reason.isEmpty())
        QCOMPARE(refused.first().at(0).toString(), reason);
    // In the accepted row, tasks may still be running; they are to end before the pages and the
    // root go out of scope.
    TaskObserver::instance()->waitForIdle(60000);
}

void tst_LocalDevicePages::createRoleStartsEmpty()
{
    DeviceTestRoot root;
    Pages pages;
    // A full record is shown first, so that any value left over from it would appear in the
    // exported data below.
    pages.showRecord(fullRecord());
    // The window sets the element before the role.
    pages.page->setCurrentElement(pages.device.devices());
    pages.page->setRole(CreateRole);
    QVERIFY(pages.page->isCreating());
    QVERIFY(!pages.page->isEditBlocked());
    const std::unique_ptr<ElementData> exported(pages.page->exportElementData());
    const auto *data = dynamic_cast<const DeviceHeavyElementData *>(exported.get());
    QVERIFY(data->name().isEmpty());
    QVERIFY(data->user().isEmpty());
    QVERIFY(data->expressions().isEmpty());
    QVERIFY(data->rules().isEmpty());
}

void tst_LocalDevicePages::rulePage()
{
    DeviceTestRoot root;
    Pages pages;
    LocalRuleElementWidget *page = pages.rulePage;
    QVERIFY(page);
    QCOMPARE(page->elementType(), QStringLiteral("LocalDeviceRule"));
    // Role first and element second, the reverse of createRoleStartsEmpty().
    page->setRole(CreateRole);
    page->setCurrentElement(pages.device.rules());
    const RuleHeavyElementData rule = ruleData(
        QStringLiteral("Sticks"), true, {QStringLiteral("SUBSYSTEM==\"usb\""), QStringLiteral("KERNEL==\"sd*\"")});
    QString reason;
    QVERIFY2(page->loadElementData(rule, &reason), qPrintable(reason));
    const std::unique_ptr<ElementData> exported(page->exportElementData());
    const auto *data = dynamic_cast<const RuleHeavyElementData *>(exported.get());
    QVERIFY(data);
    // A rule page must export plain rule data; a device record can be passed as rule data too, so
    // the cast above would not notice the difference.
    QVERIFY(!dynamic_cast<const DeviceLightElementData *>(exported.get()));
    QCOMPARE(data->name(), QStringLiteral("Sticks"));
    QCOMPARE(texts(*data), texts(rule));

    // The counterpart of the "rule data" row in loadRefusals_data(): each page refuses the other's
    // kind of data.
    const DeviceHeavyElementData record = recordData(QStringLiteral("x"));
    QVERIFY(!page->loadElementData(record, &reason));
    QCOMPARE(reason, QStringLiteral("The page of a device access control rule takes RuleHeavyElementData, not "
                                    "DeviceHeavyElementData."));

    QSignalSpy refused(page, &ViewEditElementWidget::changeRefused);
    auto *model = page->findChild<RecordModel *>();
    // Row 1 held the valid KERNEL=="sd*"; without its quotes it is refused, while row 0 stays
    // valid. One bad row is enough to stop the whole change.
    QVERIFY(model->setData(model->index(1, 0), QStringLiteral("KERNEL==sd*")));
    page->applyContentChanges();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(0).toString(), QStringLiteral("The expression \"KERNEL==sd*\" is not valid."));
}

// A failed commit is told on both pages until a commit succeeds.
void tst_LocalDevicePages::failedCommitShownOnPages()
{
    DeviceTestRoot root;
    Pages pages;
    const QString program = QStringLiteral("/usr/sbin/klov-adm");
    QVERIFY(root.installProgram(program,
                                "#!/bin/sh\necho 'klov-adm: record \"X\": there is no group \"g\"' >&2\nexit 1\n"));
    for (QWidget *page : {static_cast<QWidget *>(pages.page), static_cast<QWidget *>(pages.rulePage)}) {
        const auto *warning = page->findChild<QLabel *>(QStringLiteral("commitWarning"));
        QVERIFY(warning);
        // isVisibleTo() asks whether the label would show if the page did. The pages are never
        // shown here, so isVisible() would be false in every case.
        QVERIFY(!warning->isVisibleTo(page));
    }
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceCommitTask).status, TaskStatus::Failed);
    for (QWidget *page : {static_cast<QWidget *>(pages.page), static_cast<QWidget *>(pages.rulePage)}) {
        const auto *warning = page->findChild<QLabel *>(QStringLiteral("commitWarning"));
        QVERIFY(warning->isVisibleTo(page));
        QVERIFY2(warning->text().startsWith(QStringLiteral("The last commit of the device rules failed")),
                 qPrintable(warning->text()));
        QVERIFY2(warning->text().contains(QStringLiteral("there is no group \"g\"")), qPrintable(warning->text()));
    }
    // Replaces the program at the same path with one that succeeds, so the next commit clears the
    // warning.
    QVERIFY(root.installProgram(program, "#!/bin/sh\nexit 0\n"));
    QCOMPARE(DeviceTestTree::perform(new LocalDeviceCommitTask).status, TaskStatus::Done);
    QVERIFY(!pages.page->findChild<QLabel *>(QStringLiteral("commitWarning"))->isVisibleTo(pages.page));
}

// Supplies main() with an application object, which widgets need. The .moc file has to be included
// here because the class with Q_OBJECT is defined in a source file, not a header.
QTEST_MAIN(tst_LocalDevicePages)
#include "tst_localdevicepages.moc"
