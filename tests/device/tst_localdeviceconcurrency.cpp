// Tasks on the console's pool of threads share the process-wide device and
// rule file objects. A list read loads the table, walks it and empties it;
// another read or a create beside it must neither crash nor see a table
// that is half loaded or already emptied, and no change may be lost.
//
// Run under ThreadSanitizer too (docs/device-access.md): the walks and the
// table changes must show no data race.
#include "devicetestsupport.h"

#include "element.h"
#include "localdevicedevicecreatetask.h"
#include "localdevicedevicesreadtask.h"
#include "localdevicereadtask.h"
#include "localdevicerulecreatetask.h"
#include "localdevicerulesreadtask.h"

#include <klov/devicesfile.h>
#include <klov/rulesfile.h>

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class tst_LocalDeviceConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void readsBesideReadsAndCreates();
};

void tst_LocalDeviceConcurrency::readsBesideReadsAndCreates()
{
    DeviceTestRoot root;
    constexpr int stored = 20;
    constexpr int created = 10;
    constexpr int rounds = 15;
    for (int i = 0; i < stored; ++i) {
        KLOV::Dev record;
        record.setName("stored " + std::to_string(i));
        KLOV::DevicesFile::instance().add(record);
        KLOV::Rule rule;
        rule.setName("rule " + std::to_string(i));
        KLOV::RulesFile::instance().add(rule);
    }
    DeviceTestTree tree;
    Element *node = tree.addRecordNode(recordData(QStringLiteral("stored 3")));

    // The tasks are made here, in the GUI thread, as the console makes
    // them; only their runs go to the other threads.
    std::vector<std::unique_ptr<AbstractTask>> reads;
    std::vector<std::unique_ptr<AbstractTask>> others;
    for (int i = 0; i < 4 * rounds; ++i) {
        reads.emplace_back(new LocalDeviceDevicesReadTask(tree.devices, nullptr));
        reads.emplace_back(new LocalDeviceRulesReadTask(tree.rules, nullptr));
        others.emplace_back(new LocalDeviceReadTask(node));
    }
    for (int i = 0; i < created; ++i) {
        const DeviceHeavyElementData record = recordData(QStringLiteral("created %1").arg(i));
        others.emplace_back(new LocalDeviceDeviceCreateTask(tree.devices, &record));
        const RuleHeavyElementData rule = ruleData(QStringLiteral("new rule %1").arg(i), true);
        others.emplace_back(new LocalDeviceRuleCreateTask(tree.rules, &rule));
    }

    std::atomic<std::size_t> nextRead{0};
    std::atomic<std::size_t> nextOther{0};
    auto runAll = [](std::vector<std::unique_ptr<AbstractTask>> &tasks, std::atomic<std::size_t> &next) {
        for (std::size_t i = next++; i < tasks.size(); i = next++)
            tasks[i]->run();
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] { runAll(reads, nextRead); });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] { runAll(others, nextOther); });
    for (std::thread &thread : threads)
        thread.join();

    for (const std::unique_ptr<AbstractTask> &task : others)
        QVERIFY2(task->status() == 2, qPrintable(task->description() + QLatin1String(": ") + task->message()));
    for (const std::unique_ptr<AbstractTask> &task : reads) {
        QCOMPARE(task->status(), TaskStatus::Done);
        // Every walk saw the whole stored table of its moment: never fewer
        // than the records there from the start, each name once.
        QSet<QString> names;
        std::size_t count = 0;
        if (const auto *records = dynamic_cast<LocalDeviceDevicesReadTask *>(task.get())) {
            for (const auto &item : records->items())
                names.insert(item->name());
            count = records->items().size();
        } else {
            for (const auto &item : static_cast<LocalDeviceRulesReadTask *>(task.get())->items())
                names.insert(item->name());
            count = static_cast<LocalDeviceRulesReadTask *>(task.get())->items().size();
        }
        QVERIFY2(count >= std::size_t(stored) && count <= std::size_t(stored + created),
                 qPrintable(QString::number(count)));
        QCOMPARE(std::size_t(names.size()), count);
    }

    LocalDeviceDevicesReadTask records(tree.devices, nullptr);
    records.run();
    QCOMPARE(int(records.items().size()), stored + created);
    LocalDeviceRulesReadTask rules(tree.rules, nullptr);
    rules.run();
    QCOMPARE(int(rules.items().size()), stored + created);
    QVERIFY(KLOV::DevicesFile::instance().table().empty());
    QVERIFY(KLOV::RulesFile::instance().table().empty());
}

QTEST_MAIN(tst_LocalDeviceConcurrency)
#include "tst_localdeviceconcurrency.moc"
