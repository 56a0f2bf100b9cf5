/*
 * Sends requests to a real LocalDeviceModule and checks which tasks it starts and which donor
 * modules it asks for their lists. Modules builds the device module with its three acceptors, and
 * DonorModule plays the user, group and MAC modules by recording requests instead of serving them.
 * tasksOf() wraps a request, waits until the process-wide TaskObserver is idle and returns the
 * descriptions of the tasks started. Tests that run tasks first create a DeviceTestRoot, so that
 * the tasks work on temporary files and the root outlives the modules.
 */
#include "devicetestsupport.h"

#include "acceptormodule.h"
#include "containerelement.h"
#include "elementwidget.h"
#include "localdevicedeviceelement.h"
#include "localdevicemodule.h"
#include "localdeviceruleelement.h"
#include "taskobserver.h"

#include <QtTest>

#include <memory>

namespace {

bool anyone(const Module &)
{
    return true;
}

// A module of another plug-in or of the console with one list, recording
// the reads that reach it.
class DonorModule : public Module
{
public:
    // Appends one list for each type in the given order, so elements().at(0) and at(1) of the MAC
    // donor are its categories and its levels.
    DonorModule(const QString &name, const QStringList &listTypes)
        : Module(name, nullptr)
    {
        for (const QString &type : listTypes) {
            auto *list = new ContainerElement(this, &anyone);
            // This type is what context->elementType() later returns in performOperation, and the
            // device module looks the list up by it.
            list->setOperationType(type);
            appendElement(list);
        }
    }

    // Does not call the base, so a read is only noted and starts no task. An entry is type, code
    // and flag joined by colons, such as "LocalUsers:8:1".
    void performOperation(ContextOperation *context, OperationType code, ElementData *, int flag) override
    {
        reads.append(QStringLiteral("%1:%2:%3").arg(context->elementType()).arg(code).arg(flag));
    }

    QStringList reads;
};

// The plug-in's modules without the plug-in object.
struct Modules
{
    // Each acceptor is given the name of the module it takes lists from, the same names the tests
    // give to their DonorModule objects.
    Modules()
        : users(QStringLiteral("LocalUserDeviceAcceptorModule"), 3, QStringLiteral("LocalUserModule"), QString(),
                nullptr)
        , groups(QStringLiteral("LocalGroupDeviceAcceptorModule"), 3, QStringLiteral("LocalGroupModule"), QString(),
                 nullptr)
        , mac(QStringLiteral("LocalMacDeviceAcceptorModule"), 3, QStringLiteral("LocalMacModule"), QString(), nullptr)
        , device(std::make_unique<LocalDeviceModule>(&users, &groups, &mac, nullptr))
    {
    }

    // The order matters: members are created from top to bottom and destroyed in reverse, so the
    // acceptors exist before the device module receives their addresses and are still there when
    // it is destroyed.
    AcceptorModule users;
    AcceptorModule groups;
    AcceptorModule mac;
    std::unique_ptr<LocalDeviceModule> device;
};

// The descriptions of the tasks a request started, after they ended.
QStringList tasksOf(const std::function<void()> &request)
{
    TaskObserver *observer = TaskObserver::instance();
    // The spy must be connected before the request, or a task started at once would be missed.
    QSignalSpy started(observer, &TaskObserver::taskStarted);
    request();
    // Waits up to 60 seconds. Tasks that a finished task asks for, such as a commit after a
    // change, are meant to be included, so the wait is for the idle state and not for one task's
    // end.
    observer->waitForIdle(60000);
    QStringList descriptions;
    for (const QList<QVariant> &arguments : started)
        descriptions.append(arguments.at(0).value<TaskDescription>().description);
    return descriptions;
}

} // namespace

class tst_LocalDeviceModule : public QObject
{
    Q_OBJECT

private slots:
    void identity();
    void dispatch_data();
    void dispatch();
    void donorRefresh_data();
    void donorRefresh();
    void withoutMacPlugin();
};

void tst_LocalDeviceModule::identity()
{
    Modules modules;
    LocalDeviceModule &device = *modules.device;
    QCOMPARE(device.name(), QStringLiteral("LocalDeviceModule"));
    QCOMPARE(device.parentModuleName(), QStringLiteral("LocalComputerModule"));
    QCOMPARE(device.level(), 2);
    QStringList types;
    // The top node comes first and the rules list before the devices list; other tests rely on the
    // top node being at position 0.
    for (const Element *element : device.elements())
        types.append(element->elementType());
    QCOMPARE(types, (QStringList{QStringLiteral("LocalDevice"), QStringLiteral("LocalDeviceRules"),
                                 QStringLiteral("LocalDeviceDevices")}));
    const Element *top = device.elements().first();
    QCOMPARE(top->elementName(), QStringLiteral("LocalDevice"));
    QCOMPARE(top->parentElementName(), QStringLiteral("LocalComputer"));
    QCOMPARE(top->title(), QStringLiteral("Devices and rules"));
    QCOMPARE(top->caption(), QStringLiteral("Device access control records and rules"));
    // The top node offers nothing, in line with the "top node, commit" row of dispatch_data(),
    // where a commit sent to it starts no task.
    QCOMPARE(top->availableOperations(), OperationType(0));
    QCOMPARE(device.rules()->parentElementName(), QStringLiteral("LocalDevice"));
    QCOMPARE(device.rules()->level(), 3);
    QCOMPARE(device.devices()->caption(), QStringLiteral("Device access control records"));
    QCOMPARE(device.rules()->caption(), QStringLiteral("Device access control rules"));
    QVERIFY(device.elementWidget(QStringLiteral("LocalDeviceDevices")));
    QVERIFY(device.elementWidget(QStringLiteral("LocalDeviceRules")));
}

void tst_LocalDeviceModule::dispatch_data()
{
    // Tells dispatch() what kind of object sends the request: 0 for an element, 1 for a page. An
    // empty task column means that the request must start no task at all.
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("type");
    QTest::addColumn<OperationType>("code");
    QTest::addColumn<QString>("task");
    const int element = 0;
    const int page = 1;
    const OperationType commit = Operation::Commit;
    // Creating goes through the page of a single item. The same operation from a list's page or
    // from an item node starts nothing, as the rows "other page, create" and "record, create"
    // state.
    QTest::newRow("rule page, create") << page << "LocalDeviceRule" << Operation::Create
                                       << "Create device access control rule";
    QTest::newRow("record page, create") << page << "LocalDeviceDevice" << Operation::Create
                                         << "Create device access control record";
    QTest::newRow("other page, create") << page << "LocalDeviceRules" << Operation::Create << "";
    QTest::newRow("record page, update") << page << "LocalDeviceDevice" << Operation::Update << "";
    QTest::newRow("rule page, read") << page << "LocalDeviceRule" << Operation::ReadElement << "";
    QTest::newRow("rules, read") << element << "LocalDeviceRules" << Operation::ReadChildren
                                 << "Read device access control rules";
    QTest::newRow("rule, read") << element << "LocalDeviceRule" << Operation::ReadElement
                                << "Read device access control rule";
    QTest::newRow("rule, update") << element << "LocalDeviceRule" << Operation::Update
                                  << "Update device access control rule";
    QTest::newRow("rule, remove") << element << "LocalDeviceRule" << Operation::Remove
                                  << "Remove device access control rule";
    QTest::newRow("records, read") << element << "LocalDeviceDevices" << Operation::ReadChildren
                                   << "Read device access control records";
    QTest::newRow("record, read") << element << "LocalDeviceDevice" << Operation::ReadElement
                                  << "Read device access control record";
    QTest::newRow("record, update") << element << "LocalDeviceDevice" << Operation::Update
                                    << "Update device access control record";
    QTest::newRow("record, remove") << element << "LocalDeviceDevice" << Operation::Remove
                                    << "Remove device access control record";
    QTest::newRow("record, create") << element << "LocalDeviceDevice" << Operation::Create << "";
    QTest::newRow("records, remove") << element << "LocalDeviceDevices" << Operation::Remove << "";
    // A commit runs the same task whether it comes from either list or from an item of either
    // kind.
    const QString commitTask = QStringLiteral("Generate new udev rules set for current local config");
    for (const char *type : {"LocalDeviceRules", "LocalDeviceRule", "LocalDeviceDevices", "LocalDeviceDevice"})
        QTest::newRow(qPrintable(QStringLiteral("%1, commit").arg(QLatin1String(type))))
            << element << type << commit << commitTask;
    QTest::newRow("top node, commit") << element << "LocalDevice" << commit << "";
    // The type alone does not decide: the same commit starts a task from the LocalDeviceDevice
    // node but none from the page of that type.
    QTest::newRow("record page, commit") << page << "LocalDeviceDevice" << commit << "";
}

void tst_LocalDeviceModule::dispatch()
{
    QFETCH(int, context);
    QFETCH(QString, type);
    QFETCH(OperationType, code);
    DeviceTestRoot root;
    Modules modules;
    LocalDeviceModule &device = *modules.device;
    QList<QPair<OperationType, int>> base;
    // Sender and receiver live in the same thread, so the connection is direct and base is filled
    // before performOperation returns. The inner code hides the fetched one; the two are compared
    // at the end.
    connect(&device, &Module::operationRequested, this, [&base](ContextOperation *, OperationType code, int flag) {
        base.append({code, flag});
    });

    // The request needs a live sender. Pages are made here with the type of the row, items are
    // appended to their list as new nodes, and the lists and the top node are looked up in the
    // module by type.
    ContextOperation *target = nullptr;
    std::unique_ptr<ElementWidget> page;
    if (context == 1) {
        page = std::make_unique<ElementWidget>(&device, &anyone);
        page->setElementType(type);
        target = page.get();
    } else if (type == QLatin1String("LocalDeviceRule")) {
        auto *node = new LocalDeviceRuleElement(&device, &anyone);
        node->setElementData(new RuleLightElementData(ruleData(QStringLiteral("r"), true)));
        device.rules()->append(node);
        target = node;
    } else if (type == QLatin1String("LocalDeviceDevice")) {
        auto *node = new LocalDeviceDeviceElement(&device, &anyone);
        node->setElementData(new DeviceLightElementData(recordData(QStringLiteral("d"))));
        device.devices()->append(node);
        target = node;
    } else {
        target = device.element(type);
    }
    QVERIFY(target);
    // Both objects outlive the request, since tasksOf() returns only after the wait.
    const DeviceHeavyElementData record = recordData(QStringLiteral("d"));
    const RuleHeavyElementData rule = ruleData(QStringLiteral("r"), true);
    // Rule types, the list "LocalDeviceRules" included, get rule data, and the others get record
    // data. The const_cast is needed because performOperation takes a pointer to non-const data.
    ElementData *data = type.contains(QLatin1String("Rule"))
                            ? static_cast<ElementData *>(const_cast<RuleHeavyElementData *>(&rule))
                            : const_cast<DeviceHeavyElementData *>(&record);
    // Flag 1 keeps the donor lists from being read, as a row of donorRefresh_data() shows. So a
    // records read has its own task first here, while withoutMacPlugin() sees the rules read come
    // before it.
    const QStringList tasks = tasksOf([&] { device.performOperation(target, code, data, 1); });
    // The request's own task comes first; a change's after-run asks for a
    // commit, which the module turns into a second task.
    QFETCH(QString, task);
    // value(0) gives an empty string for an empty list, so a row without a task passes this line;
    // the check below then makes sure that nothing was started.
    QCOMPARE(tasks.value(0), task);
    if (task.isEmpty())
        QVERIFY2(tasks.isEmpty(), qPrintable(tasks.join(QLatin1Char(','))));
    // The base hears of every request, with the same code and flag.
    QVERIFY(!base.isEmpty());
    // Only the first request is compared, because a change may be followed by a commit request
    // that is added to the same list.
    QCOMPARE(base.first().first, code);
    QCOMPARE(base.first().second, 1);
}

void tst_LocalDeviceModule::donorRefresh_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<OperationType>("code");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<bool>("paranoid");
    // looksUp says whether the module must have found the donor lists afterwards, reads whether it
    // must also have asked the donors to read them. The rows show that the two differ: flag 1 or
    // lists already fetched leave the lookup but drop the reads.
    QTest::addColumn<bool>("looksUp");
    QTest::addColumn<bool>("reads");
    QTest::newRow("records read") << "LocalDeviceDevices" << Operation::ReadChildren << 0 << false << false << true
                                  << true;
    QTest::newRow("record read") << "LocalDeviceDevice" << Operation::ReadElement << 0 << false << false << true
                                 << true;
    QTest::newRow("flag 1: look up, no reads")
        << "LocalDeviceDevices" << Operation::ReadChildren << 1 << false << false << true << false;
    QTest::newRow("already read") << "LocalDeviceDevices" << Operation::ReadChildren << 0 << true << false << true
                                  << false;
    // With paranoid set, lists that were already fetched are read again; the row above differs
    // only in that setting.
    QTest::newRow("already read, paranoid")
        << "LocalDeviceDevices" << Operation::ReadChildren << 0 << true << true << true << true;
    QTest::newRow("rules read touches nothing")
        << "LocalDeviceRules" << Operation::ReadChildren << 0 << false << false << false << false;
    QTest::newRow("record update touches nothing")
        << "LocalDeviceDevice" << Operation::Update << 0 << false << false << false << false;
}

void tst_LocalDeviceModule::donorRefresh()
{
    QFETCH(QString, list);
    QFETCH(OperationType, code);
    QFETCH(int, flag);
    QFETCH(bool, fetched);
    QFETCH(bool, paranoid);
    DeviceTestRoot root;
    // The donors are never handed to the device module, which has to find them by module name and
    // list type.
    DonorModule users(QStringLiteral("LocalUserModule"), {QStringLiteral("LocalUsers")});
    DonorModule groups(QStringLiteral("LocalGroupModule"), {QStringLiteral("LocalGroups")});
    DonorModule mac(QStringLiteral("LocalMacModule"),
                    {QStringLiteral("LocalMacCategories"), QStringLiteral("LocalMacLevels")});
    // The state is set before the request, because the module decides on it whether a donor list
    // still needs reading.
    for (Module *donor : {static_cast<Module *>(&users), static_cast<Module *>(&groups), static_cast<Module *>(&mac)})
        for (Element *element : donor->elements())
            element->setFetched(fetched);
    Modules modules;
    LocalDeviceModule &device = *modules.device;
    device.setData(QStringLiteral("paranoid"), paranoid);

    Element *target = device.element(list);
    // An item is not one of the module's own elements, so the lookup above is replaced by a node
    // appended to the devices list.
    if (list == QLatin1String("LocalDeviceDevice")) {
        auto *node = new LocalDeviceDeviceElement(&device, &anyone);
        node->setElementData(new DeviceLightElementData(recordData(QStringLiteral("d"))));
        device.devices()->append(node);
        target = node;
    }
    const DeviceHeavyElementData data = recordData(QStringLiteral("d"));
    // The task descriptions are ignored here; tasksOf() is used for its wait, so that no task is
    // running when the checks start and the temporary root goes away.
    tasksOf([&] { device.performOperation(target, code, const_cast<DeviceHeavyElementData *>(&data), flag); });

    QFETCH(bool, looksUp);
    // Without a lookup the pointers must still be null, which shows that a rules read or a record
    // update leaves the donors alone.
    QCOMPARE(device.usersElement(), looksUp ? users.elements().first() : nullptr);
    QCOMPARE(device.groupsElement(), looksUp ? groups.elements().first() : nullptr);
    QCOMPARE(device.categoriesElement(), looksUp ? mac.elements().at(0) : nullptr);
    QCOMPARE(device.levelsElement(), looksUp ? mac.elements().at(1) : nullptr);
    QFETCH(bool, reads);
    // The reads arrive with flag 1 although the requests that cause them carry flag 0. The users
    // and groups donors get one each, the MAC donor two, categories before levels.
    QCOMPARE(users.reads, reads ? QStringList{QStringLiteral("LocalUsers:8:1")} : QStringList());
    QCOMPARE(groups.reads, reads ? QStringList{QStringLiteral("LocalGroups:8:1")} : QStringList());
    QCOMPARE(mac.reads,
             reads ? (QStringList{QStringLiteral("LocalMacCategories:8:1"), QStringLiteral("LocalMacLevels:8:1")})
                   : QStringList());
}

void tst_LocalDeviceModule::withoutMacPlugin()
{
    DeviceTestRoot root;
    DonorModule users(QStringLiteral("LocalUserModule"), {QStringLiteral("LocalUsers")});
    DonorModule groups(QStringLiteral("LocalGroupModule"), {QStringLiteral("LocalGroups")});
    Modules modules;
    LocalDeviceModule &device = *modules.device;
    // The first round must start two tasks, the rules read and then the records read; the second
    // must start the records read alone.
    for (int round = 0; round < 2; ++round) {
        const QStringList tasks = tasksOf([&] { device.devices()->performOperation(Operation::ReadChildren); });
        // The rules list is read once, with the first records read.
        QStringList expected{QStringLiteral("Read device access control records")};
        if (round == 0)
            expected.prepend(QStringLiteral("Read device access control rules"));
        QCOMPARE(tasks, expected);
        // A missing donor leaves null pointers and does not stop the read: the records task still
        // runs and the users list is still found.
        QVERIFY(!device.categoriesElement());
        QVERIFY(!device.levelsElement());
        QVERIFY(device.usersElement());
    }
    // The MAC plug-in comes later: its lists are found on the next read.
    DonorModule mac(QStringLiteral("LocalMacModule"),
                    {QStringLiteral("LocalMacCategories"), QStringLiteral("LocalMacLevels")});
    tasksOf([&] { device.devices()->performOperation(Operation::ReadChildren); });
    // The two failed lookups must not be remembered as final. Both new lists are unread, so the
    // donor receives two reads.
    QCOMPARE(device.categoriesElement(), mac.elements().at(0));
    QCOMPARE(mac.reads.size(), 2);
}

QTEST_MAIN(tst_LocalDeviceModule)
#include "tst_localdevicemodule.moc"
