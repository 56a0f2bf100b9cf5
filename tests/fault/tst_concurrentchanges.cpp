// Concurrent creates and renames of categories and levels, by tasks of one
// process (threads) and by separate console processes: exactly one of the
// competing changes wins, the others end with the "already exists" message,
// and no entry is lost or stored twice.

#include "consolerun.h"
#include "mactaskroot.h"
#include "mactesttree.h"

#include "localmaccategorycreatetask.h"
#include "localmaccategoryupdatetask.h"
#include "localmaclevelcreatetask.h"
#include "localmaclevelupdatetask.h"

#include <QtTest>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Also fixes the keys in use: where keys differ they run from 40 to 47, and where they clash all
// are 40.
constexpr int competitors = 8;

// The stored entries of a cat or lev file as (key, name) pairs, in file
// order, damaged and comment lines left out.
QList<QPair<int, QString>> storedEntries(const QByteArray &text)
{
    // "40:Same" becomes (40, "Same"). Repeated keys and names are kept as they stand, since the
    // callers count them to find an entry stored twice.
    QList<QPair<int, QString>> entries;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Without a colon this is -1, and left(-1) gives the whole line, so a bare "40" would
        // parse as a number. That is why the key is accepted only with colon > 0 as well as ok.
        const int colon = line.indexOf(':');
        bool ok = false;
        const int key = line.left(colon).toInt(&ok);
        if (colon > 0 && ok)
            entries.append({key, QString::fromLocal8Bit(line.mid(colon + 1))});
    }
    return entries;
}

// Adds each comparison as 0 or 1. The match is exact and case-sensitive, so 0 means the entry was
// lost and 2 or more that it was stored repeatedly.
int countName(const QList<QPair<int, QString>> &entries, const QString &name)
{
    int n = 0;
    for (const auto &entry : entries)
        n += entry.second == name;
    return n;
}

int countKey(const QList<QPair<int, QString>> &entries, int key)
{
    int n = 0;
    for (const auto &entry : entries)
        n += entry.first == key;
    return n;
}

// Runs every job on a thread of its own, all released at once.
void runTogether(const std::vector<std::function<void()>> &jobs)
{
    // The threads use these three locals by reference, which holds because every thread is joined
    // before the function returns.
    std::mutex mutex;
    std::condition_variable go;
    bool started = false;
    std::vector<std::thread> threads;
    for (const auto &job : jobs) {
        // The job is copied into the thread, while the mutex, condition and flag are shared by
        // reference.
        threads.emplace_back([&, job] {
            {
                // The predicate covers a thread that gets here after notify_all(): it finds
                // started already true and goes on without sleeping. It also sends a spurious
                // wake-up back to waiting.
                std::unique_lock<std::mutex> lock(mutex);
                go.wait(lock, [&] { return started; });
            }
            // Runs after the inner block has released the mutex; with the lock still held the jobs
            // would run one after another and nothing would compete.
            job();
        });
    }
    {
        // The flag is set under the mutex so that it cannot change between a waiter's check and
        // its sleep, which would lose the wake-up and leave join() hanging.
        std::lock_guard<std::mutex> lock(mutex);
        started = true;
    }
    go.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

enum class Change { CreateCategory, RenameCategory, CreateLevel, RenameLevel };

} // namespace

// Lets QtTest carry the enum in a data column and fetch it again. The macro has to stand at global
// scope, hence outside the namespace above.
Q_DECLARE_METATYPE(Change)

class tst_ConcurrentChanges : public QObject
{
    Q_OBJECT

private slots:
    void tasks_data();
    void tasks();
    void processes_data();
    void processes();
    void deviceRecordProcesses();
};

// Both rename rows clash by name, because tasks() gives each rename a key of its own. The messages
// contain the literal "Same" and "40" that tasks() builds its data from, so the two must change
// together.
void tst_ConcurrentChanges::tasks_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("sameName");   // else the same digit or level
    QTest::addColumn<QString>("message"); // of every loser

    QTest::newRow("category, one name") << Change::CreateCategory << true << "Category name \"Same\" already exists";
    QTest::newRow("category, one digit") << Change::CreateCategory << false << "Category digit \"40\" already exists";
    QTest::newRow("category renames to one name")
        << Change::RenameCategory << true << "Category name \"Same\" already exists";
    QTest::newRow("level, one name") << Change::CreateLevel << true << "Level name \"Same\" already exists";
    QTest::newRow("level, one value") << Change::CreateLevel << false << "Level value \"40\" already exists";
    QTest::newRow("level renames to one name") << Change::RenameLevel << true << "Level name \"Same\" already exists";
}

// Eight tasks of one process at once, over several rounds.
void tst_ConcurrentChanges::tasks()
{
    QFETCH(Change, change);
    QFETCH(bool, sameName);
    QFETCH(QString, message);
    const bool levels = change == Change::CreateLevel || change == Change::RenameLevel;
    const bool rename = change == Change::RenameCategory || change == Change::RenameLevel;
    const QString file = levels ? QStringLiteral("/var/lib/velcor/lev") : QStringLiteral("/var/lib/velcor/cat");

    // Each round starts from a new root, so a winner of one round cannot make all the tasks of the
    // next one fail.
    for (int round = 0; round < 5; ++round) {
        MacTaskRoot root;
        QVERIFY(root.isValid());
        // qim-init-fs of the level creates: present and quick.
        QVERIFY(root.installProgram(QStringLiteral("/usr/sbin/qim-init-fs"), "#!/bin/sh\nexit 0\n"));
        if (rename) {
            // Eight entries of their own, each renamed to "Same".
            QByteArray text = root.read(file);
            for (int i = 0; i < competitors; ++i)
                text += QByteArray::number(40 + i) + ":Old" + QByteArray::number(i) + '\n';
            QVERIFY(root.write(file, text));
        }
        // Taken after the entries for the renames are added, so those eight are already part of
        // the count that the final comparison starts from.
        const int storedBefore = storedEntries(root.read(file)).size();
        MacTestTree tree(MacTestTree::AdministeredLists);
        std::vector<std::unique_ptr<AbstractTask>> tasks;
        std::vector<MacElementData> data;
        for (int i = 0; i < competitors; ++i) {
            // Leaves one cause for a clash. With one name the keys are 40 to 47 and all names
            // "Same"; otherwise the key is 40 for all and the names are Race0 to Race7.
            const int value = sameName || rename ? 40 + i : 40;
            const QString name = sameName ? QStringLiteral("Same") : QStringLiteral("Race%1").arg(i);
            data.push_back(MacTestTree::item(value, name));
        }
        // A second loop, because the tasks are given addresses of elements of data: a push_back
        // after that could move the elements and leave the pointers dangling.
        for (int i = 0; i < competitors; ++i) {
            switch (change) {
            case Change::CreateCategory:
                tasks.emplace_back(new LocalMacCategoryCreateTask(tree.categories(), &data[i]));
                break;
            case Change::RenameCategory:
                tasks.emplace_back(new LocalMacCategoryUpdateTask(tree.categories(), &data[i]));
                break;
            case Change::CreateLevel:
                tasks.emplace_back(new LocalMacLevelCreateTask(tree.levels(), &data[i]));
                break;
            case Change::RenameLevel:
                tasks.emplace_back(new LocalMacLevelUpdateTask(tree.levels(), &data[i]));
                break;
            }
        }
        // Each job refers to its element of tasks, so that vector must not grow from here until
        // runTogether() returns.
        std::vector<std::function<void()>> jobs;
        for (auto &task : tasks)
            jobs.push_back([&task] { task->run(); });
        runTogether(jobs);

        // Judged here, after the join, and not inside the jobs: a failing QCOMPARE returns from
        // the function it stands in, which in a job would end just the lambda.
        int winners = 0;
        for (const auto &task : tasks) {
            if (task->status() == TaskStatus::Done || task->status() == TaskStatus::DoneWithWarning) {
                ++winners;
            } else {
                QCOMPARE(task->status(), int(TaskStatus::Failed));
                QCOMPARE(task->message(), message);
            }
        }
        const auto entries = storedEntries(root.read(file));
        QCOMPARE(winners, 1);
        if (sameName)
            QCOMPARE(countName(entries, QStringLiteral("Same")), 1);
        else
            QCOMPARE(countKey(entries, 40), 1);
        // A rename keeps the count (the losers keep their old names); a
        // create adds exactly one entry.
        QCOMPARE(entries.size(), storedBefore + (rename ? 0 : 1));
    }
}

void tst_ConcurrentChanges::processes_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("sameName");
    QTest::addColumn<QString>("message");

    QTest::newRow("categories, one digit") << "LocalMacCategories" << false << "Category digit \"40\" already exists";
    QTest::newRow("categories, one name") << "LocalMacCategories" << true << "Category name \"Same\" already exists";
    QTest::newRow("levels, one value") << "LocalMacLevels" << false << "Level value \"40\" already exists";
}

// Eight console processes at once: one stores the entry, seven end with
// status 1 and exit code 1; counted over several rounds.
void tst_ConcurrentChanges::processes()
{
    QFETCH(QString, list);
    QFETCH(bool, sameName);
    QFETCH(QString, message);
    const bool levels = list == QLatin1String("LocalMacLevels");
    const QString file = levels ? QStringLiteral("/var/lib/velcor/lev") : QStringLiteral("/var/lib/velcor/cat");

    // Totals over the rounds: lost counts successes reported without a stored entry, duplicated
    // the copies beyond the first.
    int lost = 0;
    int duplicated = 0;
    for (int round = 0; round < 3; ++round) {
        ConsoleFixture fixture;
        QString error;
        QVERIFY2(fixture.setUp(&error), qPrintable(error));
        // Sized before the threads start, so each one writes its own element without a lock and
        // the vector is not reallocated meanwhile.
        std::vector<ConsoleRun> runs(competitors);
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < competitors; ++i) {
            const int value = sameName ? 40 + i : 40;
            const QString name = sameName ? QStringLiteral("Same") : QStringLiteral("Race%1").arg(i);
            // For the fourth competitor of a one-digit row this gives
            // {"kind":"MacElementData","value":40,"synonym":"Race3"}.
            const QString json
                = QStringLiteral("{\"kind\":\"MacElementData\",\"value\":%1,\"synonym\":\"%2\"}").arg(value).arg(name);
            // i and json are copied because they end with the loop pass, before the job runs;
            // runs, fixture and list outlive the join and are taken by reference.
            jobs.push_back([&, i, json] {
                runs[size_t(i)]
                    = fixture.run({QStringLiteral("create"), QStringLiteral("LocalComputer/LocalMac/") + list, json},
                                  QStringLiteral(TESK_BUILT_PLUGIN_DIR));
            });
        }
        runTogether(jobs);

        int succeeded = 0;
        for (const ConsoleRun &run : runs) {
            if (run.exitCode == 0) {
                ++succeeded;
                continue;
            }
            QCOMPARE(run.exitCode, 1);
            const QJsonArray tasks = run.output.value(QStringLiteral("tasks")).toArray();
            // Guards the last() below against an empty array and shows what the process wrote to
            // standard error instead.
            QVERIFY2(!tasks.isEmpty(), qPrintable(run.standardError));
            QCOMPARE(tasks.last().toObject().value(QStringLiteral("message")).toString(), message);
        }
        QFile stored(fixture.rootFile(file));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const auto entries = storedEntries(stored.readAll());
        const int kept = sameName ? countName(entries, QStringLiteral("Same")) : countKey(entries, 40);
        // Two successes with one stored entry give 2 - 1 = 1 lost. One success with two stored
        // entries gives 1 - 1 = 0 lost, and the next line counts 2 - 1 = 1 duplicate.
        lost += succeeded - qMin(succeeded, kept);
        duplicated += qMax(0, kept - 1);
        QCOMPARE(succeeded, 1);
        QCOMPARE(kept, 1);
    }
    QCOMPARE(lost, 0);
    QCOMPARE(duplicated, 0);
}

// Eight console processes create a device access control record of one
// name at once (and a commit each): one wins, seven end with the name clash;
// the record is stored once and no other record is lost.
void tst_ConcurrentChanges::deviceRecordProcesses()
{
    const QString message = QStringLiteral("Device access control record with the same name already exists.");
    for (int round = 0; round < 3; ++round) {
        ConsoleFixture fixture;
        QString error;
        QVERIFY2(fixture.setUp(&error), qPrintable(error));
        // Reads the file anew at each call, so the same lambda serves before and after the race. A
        // file that cannot be opened gives empty bytes and so a count of 0.
        const auto records = [&fixture] {
            QFile file(fixture.rootFile(QStringLiteral("/var/lib/klov/devices")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The newlines on both sides make the pattern match a whole line, so the text inside a
        // longer line is not counted.
        const int before = records().count("\n[device]\n");
        std::vector<ConsoleRun> runs(competitors);
        std::vector<std::function<void()>> jobs;
        for (int i = 0; i < competitors; ++i) {
            // The modes differ, octal 0600 to 0607, written to the JSON as decimal 384 to 391. The
            // competing records are therefore not identical and share the name alone.
            const QString json
                = QStringLiteral("{\"kind\":\"DeviceHeavyElementData\",\"name\":\"Same\","
                                 "\"enabled\":true,\"mode\":%1,\"expressions\":[\"KERNEL==\\\"sd*\\\"\"]}")
                      .arg(0600 + i);
            jobs.push_back([&, i, json] {
                runs[size_t(i)] = fixture.run(
                    {QStringLiteral("create"), QStringLiteral("LocalComputer/LocalDevice/LocalDeviceDevices"), json},
                    QStringLiteral(TESK_BUILT_PLUGIN_DIR));
            });
        }
        runTogether(jobs);
        int succeeded = 0;
        for (const ConsoleRun &run : runs) {
            if (run.exitCode == 0) {
                ++succeeded;
                continue;
            }
            QCOMPARE(run.exitCode, 1);
            // Looks through all tasks of the run, not just the last as processes() does, so the
            // clash is found wherever it stands among them.
            bool clashed = false;
            for (const QJsonValue &task : run.output.value(QStringLiteral("tasks")).toArray())
                clashed = clashed || task.toObject().value(QStringLiteral("message")).toString() == message;
            QVERIFY2(clashed, qPrintable(run.standardError + QString::fromUtf8(run.standardOutput)));
        }
        QCOMPARE(succeeded, 1);
        QCOMPARE(records().count("\nname=Same\n"), 1);
        // Together with the name count this shows that the winner's record was added and that the
        // number of other records did not fall.
        QCOMPARE(records().count("\n[device]\n"), before + 1);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_ConcurrentChanges)
#include "tst_concurrentchanges.moc"
