/*
 * Exercises the two stores of the klov library, device records and rules, by driving their
 * singletons against a scratch system root and then comparing the files' bytes or loading them
 * back. Each test makes a TestRoot before it touches a store, since the stores live as long as the
 * process and find their files through TESK_SYSROOT. Changes go through add, update and remove
 * without holding the store, while a loaded table is read between load and clearTable with the
 * store locked. Later tests bring in damaged files, writers in threads and processes, and files
 * changed between loads.
 */
#include <klov/devicesfile.h>
#include <klov/exceptions.h>
#include <klov/rulesfile.h>

#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// A fresh system root for one test case, made the process's root.
class TestRoot
{
public:
    // The variable belongs to the whole process, so a test may have just one TestRoot alive at a
    // time.
    TestRoot() { qputenv("TESK_SYSROOT", m_dir.path().toLocal8Bit()); }
    // Runs before m_dir is destroyed, so the variable doesn't name a directory that is already
    // removed.
    ~TestRoot() { qunsetenv("TESK_SYSROOT"); }
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &absolute) const { return m_dir.path() + absolute; }
    QByteArray read(const QString &absolute) const
    {
        QFile file(path(absolute));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool write(const QString &absolute, const QByteArray &content) const
    {
        QDir().mkpath(QFileInfo(path(absolute)).absolutePath());
        QFile file(path(absolute));
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    QTemporaryDir m_dir;
};

const QString devicesPath = QStringLiteral("/var/lib/klov/devices");
const QString rulesPath = QStringLiteral("/var/lib/klov/rules");

// A record that passes the checks of add(), with values that tests count on: storedForm() expects
// this group, mode and expression byte for byte, and refused() spoils one field so that it alone
// is at fault.
KLOV::Dev record(const std::string &name)
{
    KLOV::Dev dev;
    dev.setName(name);
    dev.setEnabled(true);
    dev.setGroup("plugdev");
    dev.setMode(0660);
    dev.expressions().push_back("SUBSYSTEM==\"usb\"");
    return dev;
}

KLOV::Rule rule(const std::string &name)
{
    KLOV::Rule r;
    r.setName(name);
    r.setEnabled(true);
    r.expressions().push_back("SUBSYSTEM==\"block\"");
    return r;
}

// The stored records' names, loaded through the table.
std::vector<std::string> storedNames()
{
    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    // The store is its own mutex. It is held from load() to clearTable() because there is one
    // table for all threads, and another thread could otherwise refill or empty it during the
    // walk.
    std::lock_guard<KLOV::DevicesFile> hold(file);
    file.load();
    std::vector<std::string> names;
    // The names are copied in the table's order, which is by name and not by place in the file:
    // updateAndRemove() gets a, c, renamed though renamed stands before c in the file.
    for (const auto &entry : file.table())
        names.push_back(entry.first);
    file.clearTable();
    return names;
}

std::vector<std::string> storedRuleNames()
{
    KLOV::RulesFile &file = KLOV::RulesFile::instance();
    std::lock_guard<KLOV::RulesFile> hold(file);
    file.load();
    std::vector<std::string> names;
    for (const auto &entry : file.table())
        names.push_back(entry.first);
    file.clearTable();
    return names;
}

// The exception text of call, empty when it threw none.
QByteArray thrown(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::exception &e) {
        return e.what();
    }
    return QByteArray();
}

} // namespace

class tst_KlovStorage : public QObject
{
    Q_OBJECT

private slots:
    void recordRoundTrip();
    void ruleRoundTrip();
    void storedForm();
    void nameClash();
    void createAfterListReadKeepsOthers();
    void refused_data();
    void refused();
    void updateAndRemove();
    void unchangedBlocksKeepTheirBytes();
    void damagedBlocksAreSkippedAndKept_data();
    void damagedBlocksAreSkippedAndKept();
    void concurrentWriters_data();
    void concurrentWriters();
    void concurrentTableUse();
    void settledFileLoadedAgainOnceChanged();
};

void tst_KlovStorage::recordRoundTrip()
{
    TestRoot root;
    QVERIFY(root.isValid());
    KLOV::Dev dev;
    // The #, = and brackets all mean something in the file's format, and must come back as plain
    // text when they stand in a value.
    dev.setName("Флешки \"Отдела\" #1 [a=b]");
    dev.setEnabled(false);
    // Line breaks are allowed in a description, unlike in a name, because the file holds them
    // escaped; the backslash has to survive that escaping as well.
    dev.setDescription("two\nlines\\ and a \ttab");
    dev.setUser("alice");
    dev.setGroup("orvel admin");
    dev.setMode(04755);
    dev.setLev(255);
    dev.setCat(0x8000000000000001UL);
    dev.setSuccAudit(0xFFFFFFFFu);
    dev.setFailAudit(0x3);
    dev.expressions() = {"ATTRS{idVendor}==\"0781\"", "ENV{ID_SERIAL}!=\"x*\""};
    dev.rules() = {"usb storage", "правило"};
    KLOV::DevicesFile::instance().add(dev);

    KLOV::DevicesFile &file = KLOV::DevicesFile::instance();
    std::lock_guard<KLOV::DevicesFile> hold(file);
    file.load();
    QCOMPARE(file.table().size(), std::size_t(1));
    // Refers to a record the table holds, so all comparisons come before clearTable().
    const KLOV::Dev &back = *file.table().at(dev.name());
    QCOMPARE(back.name(), dev.name());
    QCOMPARE(back.isEnabled(), false);
    QCOMPARE(back.description(), dev.description());
    QCOMPARE(back.user(), dev.user());
    QCOMPARE(back.group(), dev.group());
    QCOMPARE(back.mode(), 04755);
    QCOMPARE(int(back.lev()), 255);
    QCOMPARE(back.cat(), 0x8000000000000001UL);
    QCOMPARE(back.succAudit(), 0xFFFFFFFFu);
    QCOMPARE(back.failAudit(), 0x3u);
    QCOMPARE(back.expressions(), dev.expressions());
    QCOMPARE(back.rules(), dev.rules());
    QCOMPARE(back.labelToString(), std::string("255:0x8000000000000001"));
    QCOMPARE(KLOV::Dev().labelToString(), std::string("0:0x0"));
    file.clearTable();
    QVERIFY(file.table().empty());
}

void tst_KlovStorage::ruleRoundTrip()
{
    TestRoot root;
    KLOV::Rule r;
    r.setName("USB storage");
    r.setEnabled(true);
    r.setDescription("Sticks and disks");
    r.expressions() = {"SUBSYSTEM==\"usb\"", "ATTRS{bInterfaceClass}==\"08\""};
    KLOV::RulesFile::instance().add(r);

    KLOV::RulesFile &file = KLOV::RulesFile::instance();
    std::lock_guard<KLOV::RulesFile> hold(file);
    file.load();
    QCOMPARE(file.table().size(), std::size_t(1));
    const KLOV::Rule &back = *file.table().begin()->second;
    QCOMPARE(back.name(), r.name());
    QCOMPARE(back.isEnabled(), true);
    QCOMPARE(back.description(), r.description());
    QCOMPARE(back.expressions(), r.expressions());
    file.clearTable();
}

void tst_KlovStorage::storedForm()
{
    TestRoot root;
    KLOV::Dev dev = record("USB");
    dev.setDescription("a\nb");
    dev.rules().push_back("R");
    KLOV::DevicesFile::instance().add(dev);
    // Compares the whole file, so any change of the format shows here: the head comment, the order
    // of the fields, empty fields written out, the mode with a leading 0, the masks in hex and the
    // line break in the description stored as a backslash and an n. A blank line closes the block.
    QCOMPARE(root.read(devicesPath),
             QByteArray("# Device access control records: one [device] block each (docs/device-access.md).\n\n"
                        "[device]\nname=USB\nenabled=yes\ndescription=a\\nb\nuser=\ngroup=plugdev\nmode=0660\n"
                        "level=0\ncategories=0x0\nsuccess=0x0\nfailure=0x0\nexpression=SUBSYSTEM==\"usb\"\n"
                        "rule=R\n\n"));
    QVERIFY(QFileInfo::exists(root.path(devicesPath + QStringLiteral(".lock"))));
}

void tst_KlovStorage::nameClash()
{
    TestRoot root;
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    devices.add(record("a"));
    devices.add(record("b"));
    const QByteArray before = root.read(devicesPath);
    QCOMPARE(thrown([&] { devices.add(record("a")); }), QByteArray("SettingNameException"));
    QCOMPARE(thrown([&] { devices.update("b", record("a")); }), QByteArray("SettingNameException"));
    QCOMPARE(root.read(devicesPath), before);
    // Keeping one's own name is no clash.
    KLOV::Dev changed = record("b");
    changed.setMode(0600);
    QCOMPARE(thrown([&] { devices.update("b", changed); }), QByteArray());

    KLOV::RulesFile &rules = KLOV::RulesFile::instance();
    rules.add(rule("r"));
    // A rule's clash is told in words, naming the rule.
    QCOMPARE(thrown([&] { rules.add(rule("r")); }), QByteArray("Device access control rule \"r\" already exists."));
    rules.add(rule("s"));
    QCOMPARE(thrown([&] { rules.update("s", rule("r")); }),
             QByteArray("Device access control rule \"r\" already exists."));
}

// A list read loads the table and empties it; a create right after it must
// check against the storage, not the empty table.
void tst_KlovStorage::createAfterListReadKeepsOthers()
{
    TestRoot root;
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    devices.add(record("first"));
    devices.add(record("second"));
    // Besides checking the names, this leaves the table empty, which is the state the next add()
    // has to cope with.
    QCOMPARE(storedNames(), (std::vector<std::string>{"first", "second"}));
    devices.add(record("third"));
    QCOMPARE(thrown([&] { devices.add(record("first")); }), QByteArray("SettingNameException"));
    QCOMPARE(storedNames(), (std::vector<std::string>{"first", "second", "third"}));
}

void tst_KlovStorage::refused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("value");
    // refused() switches on these numbers without seeing the names, so the order here and the
    // cases there have to change together.
    enum { Name, Expression, User, Group, RuleName, Description, Mode };
    QTest::newRow("empty name") << int(Name) << QByteArray("");
    QTest::newRow("line break in name") << int(Name) << QByteArray("a\n[device]\nname=b");
    QTest::newRow("carriage return in name") << int(Name) << QByteArray("a\rb");
    // The length is given because a QByteArray made from a plain literal would end at the NUL.
    QTest::newRow("NUL in name") << int(Name) << QByteArray("a\0b", 3);
    QTest::newRow("Latin-1 name") << int(Name) << QByteArray("Caf\xe9");
    // Two bytes that spell the slash, 0x2f, which UTF-8 allows only in its one-byte form.
    QTest::newRow("overlong UTF-8") << int(Name) << QByteArray("\xc0\xaf");
    // The bytes decode to U+D800, half of a surrogate pair and no character by itself.
    QTest::newRow("surrogate") << int(Name) << QByteArray("\xed\xa0\x80");
    QTest::newRow("line break in expression") << int(Expression) << QByteArray("A==\"1\"\nB==\"2\"");
    QTest::newRow("empty expression") << int(Expression) << QByteArray("");
    QTest::newRow("tab in user") << int(User) << QByteArray("al\tice");
    QTest::newRow("line break in group") << int(Group) << QByteArray("g\n");
    QTest::newRow("empty rule name") << int(RuleName) << QByteArray("");
    QTest::newRow("NUL in description") << int(Description) << QByteArray("x\0y", 3);
    // Octal 010000 is 4096, one more than the highest mode, 07777 or 4095.
    QTest::newRow("mode above 07777") << int(Mode) << QByteArray("010000");
    QTest::newRow("negative mode") << int(Mode) << QByteArray("-1");
}

void tst_KlovStorage::refused()
{
    QFETCH(int, field);
    QFETCH(QByteArray, value);
    TestRoot root;
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    devices.add(record("kept"));
    const QByteArray before = root.read(devicesPath);

    const std::string text = value.toStdString();
    KLOV::Dev dev = record("new");
    switch (field) {
    case 0:
        dev.setName(text);
        break;
    case 1:
        dev.expressions().push_back(text);
        break;
    case 2:
        dev.setUser(text);
        break;
    case 3:
        dev.setGroup(text);
        break;
    case 4:
        dev.rules().push_back(text);
        break;
    case 5:
        dev.setDescription(text);
        break;
    case 6:
        dev.setMode(std::stoi(text, nullptr, 8));
        break;
    }
    bool refusedAdd = false;
    try {
        devices.add(dev);
    } catch (const KLOV::InvalidSettingException &) {
        refusedAdd = true;
    }
    QVERIFY(refusedAdd);
    // The record to replace exists, so the refusal can only be about the new values and not about
    // a missing name.
    QVERIFY_EXCEPTION_THROWN(devices.update("kept", dev), KLOV::InvalidSettingException);
    QCOMPARE(root.read(devicesPath), before);

    // A rule shares the name and the expressions with a record, so just these rows are tried on
    // it. The root is new, so a rules file that doesn't exist proves that nothing was written.
    if (field == 0 || field == 1) {
        KLOV::Rule r = rule("new");
        if (field == 0)
            r.setName(text);
        else
            r.expressions().push_back(text);
        QVERIFY_EXCEPTION_THROWN(KLOV::RulesFile::instance().add(r), KLOV::InvalidSettingException);
        QVERIFY(!QFileInfo::exists(root.path(rulesPath)));
    }
}

void tst_KlovStorage::updateAndRemove()
{
    TestRoot root;
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    devices.add(record("a"));
    devices.add(record("b"));
    devices.add(record("c"));

    devices.update("b", record("renamed"));
    QCOMPARE(storedNames(), (std::vector<std::string>{"a", "c", "renamed"}));
    // The renamed record takes over b's place in the file; had it been removed and added again, it
    // would stand behind c.
    QVERIFY(root.read(devicesPath).indexOf("name=renamed") < root.read(devicesPath).indexOf("name=c"));

    devices.remove("a");
    QCOMPARE(storedNames(), (std::vector<std::string>{"c", "renamed"}));
    const QByteArray before = root.read(devicesPath);
    QVERIFY_EXCEPTION_THROWN(devices.remove("a"), KLOV::NotFoundException);
    QVERIFY_EXCEPTION_THROWN(devices.update("a", record("x")), KLOV::NotFoundException);
    QCOMPARE(root.read(devicesPath), before);

    KLOV::RulesFile &rules = KLOV::RulesFile::instance();
    rules.add(rule("r"));
    rules.remove("r");
    QVERIFY_EXCEPTION_THROWN(rules.remove("r"), KLOV::NotFoundException);
}

// A hand-written file: its comments, its layout and the blocks a change does
// not touch stay byte for byte.
void tst_KlovStorage::unchangedBlocksKeepTheirBytes()
{
    TestRoot root;
    // The comments, the mode without a leading 0 and the fields left out are things the library
    // would not write itself, so rewriting this block would show.
    const QByteArray first = "# my records\n[device]\n# kept as written\nname=one\nenabled=yes\nmode=660\n\n";
    const QByteArray second = "[device]\nname=two\ngroup=disk\n";
    const QByteArray third = "[device]\nname=three\n";
    QVERIFY(root.write(devicesPath, first + second + third));
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();

    devices.update("two", record("two"));
    QByteArray now = root.read(devicesPath);
    QVERIFY2(now.startsWith(first), now.constData());
    QVERIFY2(now.endsWith(third), now.constData());
    QVERIFY(now.contains("name=two\nenabled=yes\n"));

    devices.remove("two");
    QCOMPARE(root.read(devicesPath), first + third);
    devices.add(record("four"));
    // The new block follows at once, without a blank line, because third has none at its end and
    // its bytes may not be touched.
    QVERIFY(root.read(devicesPath).startsWith(first + third + "[device]\nname=four\n"));
}

void tst_KlovStorage::damagedBlocksAreSkippedAndKept_data()
{
    QTest::addColumn<QByteArray>("damaged");
    QTest::addColumn<QByteArray>("name"); // as the list of damaged blocks names it
    QTest::newRow("no name") << QByteArray("[device]\nmode=0600\n") << QByteArray("");
    QTest::newRow("unknown field") << QByteArray("[device]\nname=x\ncolour=red\n") << QByteArray("x");
    QTest::newRow("line without =") << QByteArray("[device]\nname=x\ngarbage\n") << QByteArray("x");
    // x\q has an escape that isn't known, so the name is listed as the raw text of the line.
    QTest::newRow("bad escape") << QByteArray("[device]\nname=x\\q\n") << QByteArray("x\\q");
    QTest::newRow("mode not octal") << QByteArray("[device]\nname=x\nmode=0689\n") << QByteArray("x");
    QTest::newRow("level above 255") << QByteArray("[device]\nname=x\nlevel=256\n") << QByteArray("x");
    QTest::newRow("mask of 33 bits") << QByteArray("[device]\nname=x\nsuccess=0x100000000\n") << QByteArray("x");
    QTest::newRow("categories not hex") << QByteArray("[device]\nname=x\ncategories=12\n") << QByteArray("x");
    QTest::newRow("repeated field") << QByteArray("[device]\nname=x\nname=y\n") << QByteArray("x");
    QTest::newRow("enabled neither yes nor no") << QByteArray("[device]\nname=x\nenabled=1\n") << QByteArray("x");
    QTest::newRow("rule block") << QByteArray("[rule]\nname=x\n") << QByteArray("x");
    QTest::newRow("Latin-1 name") << QByteArray("[device]\nname=Caf\xe9\n") << QByteArray("Caf\xe9");
    // Well formed, but the name is taken by the block before it: the first one counts, which the
    // mode 0600 in the test shows.
    QTest::newRow("repeated name") << QByteArray("[device]\nname=kept\nmode=0777\n") << QByteArray("kept");
}

void tst_KlovStorage::damagedBlocksAreSkippedAndKept()
{
    QFETCH(QByteArray, damaged);
    TestRoot root;
    const QByteArray kept = "[device]\nname=kept\nmode=0600\n";
    QVERIFY(root.write(devicesPath, kept + damaged));

    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    {
        std::lock_guard<KLOV::DevicesFile> hold(devices);
        devices.load();
        QCOMPARE(devices.table().size(), std::size_t(1));
        QCOMPARE(devices.table().begin()->first, std::string("kept"));
        QCOMPARE(devices.table().begin()->second->mode(), 0600);
        // Listed with the line of its header, never dropped in silence.
        QFETCH(QByteArray, name);
        QCOMPARE(devices.damagedBlocks().size(), std::size_t(1));
        QCOMPARE(devices.damagedBlocks().front().line, std::size_t(4));
        QCOMPARE(QByteArray::fromStdString(devices.damagedBlocks().front().name), name);
        devices.clearTable();
    }
    devices.add(record("new"));
    QVERIFY(root.read(devicesPath).startsWith(kept + damaged));
}

void tst_KlovStorage::concurrentWriters_data()
{
    QTest::addColumn<bool>("processes");
    QTest::addColumn<bool>("sameName");
    QTest::newRow("threads, own names") << false << false;
    QTest::newRow("threads, one name") << false << true;
    QTest::newRow("processes, own names") << true << false;
    QTest::newRow("processes, one name") << true << true;
}

// Eight writers at once, each adding one record: with names of their own
// all are stored; with one name exactly one wins and the others clash.
void tst_KlovStorage::concurrentWriters()
{
    QFETCH(bool, processes);
    QFETCH(bool, sameName);
    TestRoot root;
    constexpr int writers = 8;
    // One record is there beforehand, so eight own names end in 9 records and one shared name in
    // 2.
    KLOV::DevicesFile::instance().add(record("before"));
    // Turns the outcome into a number, 0 stored, 1 name clash, 2 another error, because a child
    // process hands back its result as an exit status. Exceptions are caught here since one that
    // left a thread's function would end the program.
    auto addOne = [sameName](int i) {
        try {
            KLOV::DevicesFile::instance().add(record(sameName ? "same" : "writer " + std::to_string(i)));
            return 0;
        } catch (const KLOV::SettingNameException &) {
            return 1;
        } catch (const std::exception &) {
            return 2;
        }
    };

    int clashes = 0;
    int errors = 0;
    if (processes) {
        std::vector<pid_t> children;
        for (int i = 0; i < writers; ++i) {
            const pid_t pid = fork();
            QVERIFY(pid >= 0);
            // _exit() ends the child without running destructors or exit handlers. A plain return
            // would go on with the test in the child, and destroying root there would delete the
            // directory the others still write to.
            if (pid == 0)
                _exit(addOne(i));
            children.push_back(pid);
        }
        for (const pid_t pid : children) {
            int status = 0;
            QCOMPARE(waitpid(pid, &status, 0), pid);
            QVERIFY(WIFEXITED(status));
            clashes += WEXITSTATUS(status) == 1;
            errors += WEXITSTATUS(status) == 2;
        }
    } else {
        std::atomic<int> clashCount{0};
        std::atomic<int> errorCount{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < writers; ++i) {
            // i is captured by value since the loop goes on changing it; the rest may be captured
            // by reference because the threads are joined before these variables go out of scope.
            threads.emplace_back([&, i] {
                const int result = addOne(i);
                clashCount += result == 1;
                errorCount += result == 2;
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        clashes = clashCount;
        errors = errorCount;
    }
    QCOMPARE(errors, 0);
    QCOMPARE(clashes, sameName ? writers - 1 : 0);
    QCOMPARE(int(storedNames().size()), sameName ? 2 : writers + 1);
    // Counts headers on lines of their own, so the [device] in the head comment doesn't count.
    // This looks at the bytes, where a repeated block would show that the table leaves out.
    QCOMPARE(root.read(devicesPath).count("\n[device]\n"), sameName ? 2 : writers + 1);
}

// Threads that each load, walk and empty the table while holding the
// object, beside writers: every walk sees a whole table. Run under
// ThreadSanitizer this also shows that the table is guarded.
void tst_KlovStorage::concurrentTableUse()
{
    TestRoot root;
    KLOV::DevicesFile &devices = KLOV::DevicesFile::instance();
    for (int i = 0; i < 20; ++i)
        devices.add(record("stored " + std::to_string(i)));

    // QCOMPARE returns from the function it stands in, so the threads just count and the check
    // waits until they are joined.
    std::atomic<int> shortWalks{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 25; ++round) {
                std::lock_guard<KLOV::DevicesFile> hold(devices);
                devices.load();
                // An entry counts when its key matches its record's name. The writer below only
                // adds, so a whole table has 20 entries or more, and fewer means that another
                // thread changed it during the walk.
                std::size_t walked = 0;
                for (const auto &entry : devices.table())
                    walked += entry.second->name() == entry.first;
                if (walked < 20)
                    ++shortWalks;
                devices.clearTable();
            }
        });
    }
    // Adds without holding the store itself, so add() has to keep clear of the walks by its own
    // means.
    threads.emplace_back([&] {
        for (int i = 0; i < 10; ++i)
            devices.add(record("added " + std::to_string(i)));
    });
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(shortWalks.load(), 0);
    QCOMPARE(int(storedNames().size()), 30);
}

// The records of a load are given back by the next load while the file is
// the same settled file; every change of it must be seen.
void tst_KlovStorage::settledFileLoadedAgainOnceChanged()
{
    using Names = std::vector<std::string>;
    TestRoot root;
    QVERIFY(root.isValid());
    KLOV::DevicesFile::instance().add(record("a"));
    KLOV::DevicesFile::instance().add(record("b"));
    KLOV::RulesFile::instance().add(rule("r1"));
    // Only a file whose last change is some seconds old is kept.
    QTest::qWait(2600);
    // Repeated because each call empties the table at its end; the records must come back whole
    // each time, whether read from the file or kept from before.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(storedNames(), Names({"a", "b"}));
        QCOMPARE(storedRuleNames(), Names({"r1"}));
    }
    // In place, the same size: only the times tell.
    {
        QFile file(root.path(devicesPath));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray bytes = file.readAll();
        const int at = bytes.indexOf("name=b\n");
        QVERIFY(at >= 0);
        // at is where the line begins, and name= has 5 characters, so this overwrites the b alone
        // and the size stays the same.
        QVERIFY(file.seek(at + 5));
        QCOMPARE(file.write("c"), qint64(1));
    }
    QCOMPARE(storedNames(), Names({"a", "c"}));
    // Through the library.
    KLOV::RulesFile::instance().add(rule("r2"));
    QCOMPARE(storedRuleNames(), Names({"r1", "r2"}));
    // Gone.
    QVERIFY(QFile::remove(root.path(devicesPath)));
    // A file that is gone loads as no records, not as an error and not as the records kept from
    // before.
    QCOMPARE(storedNames(), Names());
}

QTEST_GUILESS_MAIN(tst_KlovStorage)
#include "tst_klovstorage.moc"
