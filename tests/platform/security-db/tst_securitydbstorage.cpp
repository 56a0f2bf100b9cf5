// How the security databases keep their files: missing and damaged storage,
// names the format cannot hold, concurrent writers, stale handles, modes,
// and failing writes that must leave the old file as it was.
#include "testroot.h"

#include <velcor/aud.h>
#include <velcor/cap.h>
#include <velcor/mic.h>
#include <velcor/qim.h>

#include <QDir>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char storageDir[] = "/var/lib/velcor";
const char macFile[] = "/var/lib/velcor/mac";
// Tests rely on these values: alice has the highest level 3 and bob 2.
const QByteArray macFixture = "alice:0:0x0:3:0x5\nbob:1:0x1:2:0x3\n";

// Allocated with calloc() and strdup() so that freemacent_r can release the entry together with
// its name. Fields not set here stay zero, so newMac("alice") is stored as "alice:0:0x0:0:0x0".
macent *newMac(const char *name, uint8_t maxLevel = 0)
{
    auto *e = static_cast<macent *>(std::calloc(1, sizeof(macent)));
    e->name = ::strdup(name);
    e->max.level = maxLevel;
    return e;
}

// Puts an entry and keeps the errno of the put across the free, so callers can check errno right
// after a -1.
int putMac(macdb_t *h, const char *name, uint8_t maxLevel = 0)
{
    macent *e = newMac(name, maxLevel);
    const int result = putmacent_r(h, e);
    const int error = errno;
    freemacent_r(e);
    errno = error;
    return result;
}

// The names of every mac entry, in file order, through a new handle.
QStringList macNames()
{
    QStringList names;
    macdb_t *h = openmacdb_r();
    // The failure comes back as a one-element list, so a comparison with the expected names fails
    // and shows the errno.
    if (!h)
        return {QStringLiteral("cannot open: ") + errnoName(errno)};
    while (macent *e = getmacent_r(h)) {
        names << QString::fromLocal8Bit(e->name);
        freemacent_r(e);
    }
    closemacdb_r(h);
    return names;
}

// Runs f in a child process, without root's privileges when the test runs
// as root, and gives its exit code (f returns an errno value, 0 for success).
int inUnprivilegedChild(const std::function<int()> &f)
{
    // The child leaves through _exit(), so it does not run the exit handlers or flush the buffered
    // output it inherited from the test process.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to go first: once the user id is given up, the process may no longer
        // change its group. Exit code 125 reports that dropping the privileges failed.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(125);
        ::_exit(f());
    }
    int status = 0;
    // A failed fork, a failed wait and a child killed by a signal all give -1, which no exit code
    // can equal, as those run from 0 to 255.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Ends a mount made by a test, whatever way the test leaves.
class MountGuard
{
public:
    // Create the guard only after the mount succeeded, because its destructor unmounts the point
    // unconditionally.
    explicit MountGuard(const QByteArray &point)
        : m_point(point)
    {
    }
    ~MountGuard() { ::umount(m_point.constData()); }
    // A copy would unmount the same point a second time.
    MountGuard(const MountGuard &) = delete;
    MountGuard &operator=(const MountGuard &) = delete;

private:
    QByteArray m_point;
};

// A text of what the open handle finds of each family the test below uses.
QString macLevelOf(const char *name)
{
    // Each call opens its own handle, so the text shows what a new reader finds at that moment and
    // not what an older handle remembers.
    macdb_t *h = openmacdb_r();
    if (!h)
        return QStringLiteral("cannot open");
    macent *e = getmacnam_r(h, name);
    const QString text = e ? QString::number(e->max.level) : nullText(errno);
    freemacent_r(e);
    closemacdb_r(h);
    return text;
}

QString catNames()
{
    catdb_t *h = opencatdb_r();
    if (!h)
        return QStringLiteral("cannot open");
    QStringList names;
    // A new handle starts its walk at the first entry, even without a call to setcatent_r.
    while (catent *e = getcatent_r(h)) {
        names << QString::fromLocal8Bit(e->name);
        freecatent_r(e);
    }
    closecatdb_r(h);
    return names.join(QLatin1Char(','));
}

QString audMasksOf(const char *name)
{
    auddb_t *h = openauddb_r();
    if (!h)
        return QStringLiteral("cannot open");
    audent *e = getaudtype_r(h, AUD_KIND_USER, name);
    // The masks are printed in decimal: 0x10 and 0x0 in the file read "16/0".
    const QString text = e ? QStringLiteral("%1/%2").arg(e->success_mask).arg(e->failure_mask) : nullText(errno);
    freeaudent_r(e);
    closeauddb_r(h);
    return text;
}

QString capNames()
{
    capdb_t *h = opencapdb_r();
    if (!h)
        return QStringLiteral("cannot open");
    QStringList names;
    setcapent_r(h);
    while (capent *e = getcapent_r(h)) {
        names << QString::fromLocal8Bit(e->name);
        freecapent_r(e);
    }
    endcapent_r(h);
    closecapdb_r(h);
    return names.join(QLatin1Char(','));
}

} // namespace

// Each test function, and each data row, gets a new empty root from init(). A test therefore
// writes the files it needs itself, before it opens the handles that are to see them.
class tst_SecurityDbStorage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void missingStorageReadsEmpty();
    void refusedNames_data();
    void refusedNames();
    void damagedLines_data();
    void damagedLines();
    void removeDropsRepeatedLines();
    void largeTable();
    void replaceKeepsTheLinesAfter_data();
    void replaceKeepsTheLinesAfter();
    void lookupsThenIteration();
    void settledFileReadAgainOnceChanged();
    void garbageFileIsKept();
    void lastLineWithoutLineFeed();
    void modeAndOwnerKept();
    void staleHandleLosesNothing();
    void iterationIsASnapshot();
    void concurrentWriters_data();
    void concurrentWriters();
    void fullDiskKeepsOldFile();
    void storageThatIsADirectory();
    void unreadableStorage();
    void unwritableDirectoryKeepsOldFile();

private:
    QStringList storageListing() const
    {
        // Hidden files are listed too, so a temporary file left behind shows up even when its name
        // begins with a dot. Sorting by name makes the lists comparable.
        return QDir(m_root->filePath(storageDir)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    std::unique_ptr<TestRoot> m_root;
};

void tst_SecurityDbStorage::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
}

void tst_SecurityDbStorage::cleanup()
{
    m_root.reset();
}

void tst_SecurityDbStorage::missingStorageReadsEmpty()
{
    // Nothing has been written yet: a missing file must open like an empty one instead of failing.
    catdb_t *cats = opencatdb_r();
    QVERIFY(cats);
    QCOMPARE(setcatent_r(cats), 0);
    // A value the library would not set itself. Finding 0 afterwards proves that the end of the
    // entries clears errno, which is how a caller tells the end from an error.
    errno = -1;
    QVERIFY(!getcatent_r(cats));
    QCOMPARE(errno, 0);
    endcatent_r(cats);
    closecatdb_r(cats);

    auddb_t *aud = openauddb_r();
    QVERIFY(aud);
    QVERIFY(!getaudtype_r(aud, AUD_KIND_DEFAULT, "root"));
    QCOMPARE(errno, ENOENT);
    closeauddb_r(aud);
    QCOMPARE(qim_get_max_ilev(), 63);

    // The first change creates the storage directory and file.
    macdb_t *mac = openmacdb_r();
    QVERIFY(mac);
    // The same handle that found nothing makes the change below, so a handle opened on missing
    // storage must be able to create it.
    QVERIFY(!getmacnam_r(mac, "alice"));
    QCOMPARE(errno, ENOENT);
    QCOMPARE(putMac(mac, "alice"), 0);
    closemacdb_r(mac);
    QCOMPARE(m_root->read(macFile), QByteArray("alice:0:0x0:0:0x0\n"));
    struct stat st;
    QVERIFY(::stat(QFile::encodeName(m_root->filePath(macFile)).constData(), &st) == 0);
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 077 the expected mode is 0644 & ~077 = 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QCOMPARE(int(st.st_mode & 0777), int(0644 & ~mask));
}

// Every probe here must give "-1 EINVAL", so the rows need no column for the expected text. Each
// probe notes errno before it closes its handle, since closing might change it.
void tst_SecurityDbStorage::refusedNames_data()
{
    QTest::addColumn<Probe>("probe");
    // The probe runs after this function has returned and keeps just the pointer, so pass string
    // literals, which live as long as the program.
    const auto catPut = [](const char *name) {
        return Probe([name] {
            catdb_t *h = opencatdb_r();
            catent e = {};
            e.name = const_cast<char *>(name);
            e.mask = 1;
            const int result = putcatent_r(h, &e);
            const int error = errno;
            closecatdb_r(h);
            return resultText(result, error);
        });
    };
    const auto macPut = [](const char *name) {
        return Probe([name] {
            macdb_t *h = openmacdb_r();
            macent e = {};
            e.name = const_cast<char *>(name);
            const int result = putmacent_r(h, &e);
            const int error = errno;
            closemacdb_r(h);
            return resultText(result, error);
        });
    };
    QTest::newRow("cat: empty") << catPut("");
    QTest::newRow("cat: null") << catPut(nullptr);
    QTest::newRow("cat: separator") << catPut("Top:Secret");
    // Written as it is, this name would split the entry into two lines.
    QTest::newRow("cat: line feed") << catPut("Top\nSecret");
    QTest::newRow("cat: carriage return") << catPut("Top\r");
    QTest::newRow("cat: comment mark") << catPut("#Top");
    // The text after the line feed is a well-formed entry of its own, which would give root level
    // 255 and all 64 categories.
    QTest::newRow("mac: injected line") << macPut("eve\nroot:0:0x0:255:0xffffffffffffffff");
    // The name brings four separators of its own; with the entry's real fields behind it the line
    // would have nine fields instead of five.
    QTest::newRow("mac: injected fields") << macPut("eve:0:0x0:255:0xffffffffffffffff");
    QTest::newRow("mac: empty") << macPut("");
    QTest::newRow("lev: separator") << Probe([] {
        levdb_t *h = openlevdb_r();
        levent e = {const_cast<char *>("a:b"), 1};
        const int result = putlevent_r(h, &e);
        const int error = errno;
        closelevdb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("mic: line feed") << Probe([] {
        micdb_t *h = openmicdb_r();
        micent e = {};
        e.name = const_cast<char *>("bob\n");
        const int result = putmicent_r(h, &e);
        const int error = errno;
        closemicdb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("aud: null name") << Probe([] {
        auddb_t *h = openauddb_r();
        // The name stays null from the zero initialization; only the kind is filled in.
        audent e = {};
        e.kind = AUD_KIND_USER;
        const int result = putaudent_r(h, &e);
        const int error = errno;
        closeauddb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("aud: separator") << Probe([] {
        auddb_t *h = openauddb_r();
        audent e = {};
        e.kind = AUD_KIND_GROUP;
        e.name = const_cast<char *>("users:x");
        const int result = putaudent_r(h, &e);
        const int error = errno;
        closeauddb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("cap: null name") << Probe([] {
        capdb_t *h = opencapdb_r();
        capent e = {};
        const int result = putcapent_r(h, &e);
        const int error = errno;
        closecapdb_r(h);
        return resultText(result, error);
    });
    // The file holds "alice:0:0x0:3:0x5", so a removal that merely compared the start of lines
    // would match "alice:0" and delete alice.
    QTest::newRow("mac: remove with separator") << Probe([] {
        macdb_t *h = openmacdb_r();
        const int result = rmmacnam_r(h, "alice:0");
        const int error = errno;
        closemacdb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("cat: remove empty") << Probe([] {
        catdb_t *h = opencatdb_r();
        const int result = rmcatnam_r(h, "");
        const int error = errno;
        closecatdb_r(h);
        return resultText(result, error);
    });
    // The name is an ordinary one, so the refusal can only come from the kind.
    QTest::newRow("aud: remove unknown kind") << Probe([] {
        auddb_t *h = openauddb_r();
        const int result = rmaudtype_r(h, 8, "alice");
        const int error = errno;
        closeauddb_r(h);
        return resultText(result, error);
    });
    QTest::newRow("cap: remove with line feed") << Probe([] {
        capdb_t *h = opencapdb_r();
        const int result = rmcapnam_r(h, "carol\n");
        const int error = errno;
        closecapdb_r(h);
        return resultText(result, error);
    });
}

void tst_SecurityDbStorage::refusedNames()
{
    QFETCH(Probe, probe);
    // The two lists go together by index: fixtures[i] is the content of families[i]. All six files
    // exist, so a probe that touches the wrong family is noticed as well.
    const QStringList families = {"cat", "lev", "mac", "mic", "aud", "cap"};
    const QByteArray fixtures[]
        = {"0:Zero\n", "0:Low\n", macFixture, "alice:1\n", "default:root:0x1:0x1\n", "carol:0x1:0x1\n"};
    for (int i = 0; i < families.size(); ++i)
        QVERIFY(m_root->write(QStringLiteral("/var/lib/velcor/") + families[i], fixtures[i]));
    // Taken before the probe: a refused call may not even leave a lock file, which successful
    // changes do create.
    const QStringList listing = storageListing();

    QCOMPARE(probe(), QStringLiteral("-1 EINVAL"));
    for (int i = 0; i < families.size(); ++i)
        QCOMPARE(m_root->read(QStringLiteral("/var/lib/velcor/") + families[i]), fixtures[i]);
    QCOMPARE(storageListing(), listing);
}

void tst_SecurityDbStorage::damagedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("too few fields") << QByteArray("carol:0:0x0:3");
    QTest::newRow("too many fields") << QByteArray("carol:0:0x0:3:0x5:0");
    // One more than a level byte holds. Cut to eight bits it would pass as level 0, so the line
    // has to be rejected as a whole.
    QTest::newRow("level above 255") << QByteArray("carol:256:0x0:3:0x5");
    QTest::newRow("negative level") << QByteArray("carol:-1:0x0:3:0x5");
    QTest::newRow("blank in a number") << QByteArray("carol: 1:0x0:3:0x5");
    QTest::newRow("categories without 0x") << QByteArray("carol:0:5:3:0x5");
    // This is 2 to the power of 64, one more than the largest 64-bit mask.
    QTest::newRow("categories beyond 64 bits") << QByteArray("carol:0:0x10000000000000000:3:0x5");
    QTest::newRow("empty name") << QByteArray(":0:0x0:3:0x5");
    // The length is given because the constructor would otherwise stop at the NUL and keep only
    // "car". The line is 18 bytes with the NUL counted.
    QTest::newRow("NUL in the name") << QByteArray("car\0ol:0:0x0:3:0x5", 18);
    QTest::newRow("carriage return") << QByteArray("carol:0:0x0:3:0x5\r");
    QTest::newRow("binary bytes") << QByteArray("\xff\xfe\x01:\x80");
    QTest::newRow("comment") << QByteArray("# carol:0:0x0:3:0x5");
    QTest::newRow("empty line") << QByteArray("");
    // Well formed in itself, but alice already has a line above it, so her level must stay 3 and
    // not become 9.
    QTest::newRow("repeated name") << QByteArray("alice:9:0x9:9:0x9");
}

// A damaged line is no entry for any reader, and every rewrite keeps it byte
// for byte where it was.
void tst_SecurityDbStorage::damagedLines()
{
    QFETCH(QByteArray, line);
    // The line stands between two good ones, so a reader that stopped at it would miss bob.
    const QByteArray file = "alice:0:0x0:3:0x5\n" + line + "\nbob:1:0x1:2:0x3\n";
    QVERIFY(m_root->write(macFile, file));

    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    // Most rows use the name carol, so an entry accepted in spite of its damage would be found
    // here.
    QVERIFY(!getmacnam_r(h, "carol"));
    QCOMPARE(errno, ENOENT);
    macent *alice = getmacnam_r(h, "alice");
    QVERIFY(alice);
    QCOMPARE(int(alice->max.level), 3); // the first line of a name wins
    freemacent_r(alice);
    QCOMPARE(macNames(), QStringList({"alice", "bob"}));

    // A new entry goes to the end of the file. The removal below then takes out a line between the
    // damaged one and the new one, and both neighbours must survive it.
    QCOMPARE(putMac(h, "dave"), 0);
    QCOMPARE(m_root->read(macFile), file + "dave:0:0x0:0:0x0\n");
    QCOMPARE(rmmacnam_r(h, "bob"), 0);
    QCOMPARE(m_root->read(macFile), "alice:0:0x0:3:0x5\n" + line + "\ndave:0:0x0:0:0x0\n");
    closemacdb_r(h);
}

// A line repeating an entry's key is not seen while the entry is there; when
// the entry is removed, the repeated line must not take its place.
void tst_SecurityDbStorage::removeDropsRepeatedLines()
{
    QVERIFY(m_root->write(macFile, "alice:0:0x0:3:0x5\nbob:1:0x1:2:0x3\nalice:9:0x9:9:0x9\n"));
    // Category lines are keyed by their bit number: "3:Three" and "3:Drei" repeat the same key
    // under different names.
    QVERIFY(m_root->write("/var/lib/velcor/cat", "3:Three\n0:Zero\n3:Drei\n"));

    macdb_t *mac = openmacdb_r();
    QCOMPARE(rmmacnam_r(mac, "alice"), 0);
    closemacdb_r(mac);
    QCOMPARE(m_root->read(macFile), QByteArray("bob:1:0x1:2:0x3\n"));
    QCOMPARE(macNames(), QStringList{"bob"});

    catdb_t *cat = opencatdb_r();
    // Removing by the name "Three" has to drop "3:Drei" too, or bit 3 would come back under its
    // other name.
    QCOMPARE(rmcatnam_r(cat, "Three"), 0);
    closecatdb_r(cat);
    QCOMPARE(m_root->read("/var/lib/velcor/cat"), QByteArray("0:Zero\n"));
}

// Thousands of entries, names of many lengths, damaged and repeated lines
// spread among them: far more than one block of a table's memory. Changes
// deep inside and at the end keep every other line as it was, and every
// entry reads back through a new handle.
void tst_SecurityDbStorage::largeTable()
{
    // The lines mirror the file byte for byte, while the levels and the order mirror what a reader
    // should see. Every change made through the library is repeated on all three.
    QList<QByteArray> lines;
    QMap<QByteArray, int> levels; // the first good line of each name
    QList<QByteArray> order;      // the names as readers see them
    // The number makes each name unique and i % 300 sets its padding: nameOf(302) is "u302xx".
    const auto nameOf = [](int i) { return "u" + QByteArray::number(i) + QByteArray(i % 300, 'x'); };
    for (int i = 0; i < 20000; ++i) {
        const QByteArray name = nameOf(i);
        lines << name + ":0:0x0:" + QByteArray::number(i % 200) + ":0x" + QByteArray::number(i, 16);
        levels.insert(name, i % 200);
        order << name;
        // A line of two fields instead of five, first at i = 500 and then every thousand entries.
        // It goes into the lines only, as readers must not see it.
        if (i % 1000 == 500)
            lines << name + "x:bad";
        // Repeats the name from 900 entries earlier, first at i = 996 for entry 96. Its level 255
        // is above the 199 a first line can have, so reading the wrong line is noticed.
        if (i % 997 == 996)
            lines << nameOf(i - 900) + ":0:0x0:255:0x0";
    }
    QVERIFY(m_root->write(macFile, lines.join('\n') + '\n'));

    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    const QByteArray deep = nameOf(15000);
    // One handle makes three kinds of change in a row: a replacement deep in the file, an addition
    // at its end and a removal of a name with two lines.
    QCOMPARE(putMac(h, deep.constData(), 7), 0);
    QCOMPARE(putMac(h, "newcomer", 9), 0);
    const QByteArray repeated = nameOf(996 - 900); // its name repeats further down
    QCOMPARE(rmmacnam_r(h, repeated.constData()), 0);
    macent *e = getmacnam_r(h, deep.constData());
    QVERIFY(e);
    QCOMPARE(int(e->max.level), 7);
    freemacent_r(e);
    closemacdb_r(h);

    // The replaced line stays in its place, but is written anew from the entry: its mask changes
    // from 0x3a98 (15000) to 0x0, because putMac leaves the mask zero.
    for (QByteArray &line : lines) {
        if (line.startsWith(deep + ':'))
            line = deep + ":0:0x0:7:0x0";
    }
    lines << "newcomer:0:0x0:9:0x0";
    // Both lines of the removed name go, the first one and the repeated one further down.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const QByteArray &line) { return line.startsWith(repeated + ':'); }),
                lines.end());
    QCOMPARE(m_root->read(macFile), lines.join('\n') + '\n');

    levels[deep] = 7;
    levels.insert("newcomer", 9);
    levels.remove(repeated);
    order.removeOne(repeated);
    order << "newcomer";
    h = openmacdb_r();
    QVERIFY(h);
    QList<QByteArray> seen;
    while (macent *next = getmacent_r(h)) {
        seen << next->name;
        // The default of -1 equals no level, so a name that should not exist fails here as surely
        // as a wrong level does.
        if (levels.value(next->name, -1) != int(next->max.level))
            QFAIL(qPrintable(QStringLiteral("%1: level %2").arg(next->name).arg(next->max.level)));
        freemacent_r(next);
    }
    endmacent_r(h);
    // Comparing the whole list also catches entries that are missing, doubled or out of file
    // order.
    QCOMPARE(seen, order);
    // The same handle now looks up each name after a complete walk, which covers lookups at every
    // depth of the table.
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        macent *found = getmacnam_r(h, it.key().constData());
        QVERIFY2(found && int(found->max.level) == it.value(), it.key().constData());
        freemacent_r(found);
    }
    // Had the repeated line survived, the name would be found here with level 255.
    QVERIFY(!getmacnam_r(h, repeated.constData()));
    closemacdb_r(h);
}

void tst_SecurityDbStorage::replaceKeepsTheLinesAfter_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("changed");
    QTest::newRow("last line without line feed")
        << QByteArray("alice:0:0x0:3:0x5\nbob:1:0x1:2:0x3") << QByteArray("alice:0:0x0:7:0x0\nbob:1:0x1:2:0x3\n");
    // A replacement leaves later repeats of the name alone, unlike a removal: alice's first line
    // gets level 7 and the line with 9 stays hidden behind it.
    QTest::newRow("repeated and damaged lines after it")
        << QByteArray("alice:0:0x0:3:0x5\n# bob\nbob:1:0x1:2:0x3\nalice:9:0x9:9:0x9\nbob:x\n\n\ncarol:0:0x0:1:0x1\r\n")
        << QByteArray("alice:0:0x0:7:0x0\n# bob\nbob:1:0x1:2:0x3\nalice:9:0x9:9:0x9\nbob:x\n\n\ncarol:0:0x0:1:0x1\r\n");
    // Level 256 makes the first line no entry, so the third line is the one that counts and is
    // rewritten. The damaged line before it and the repeat after it stay.
    QTest::newRow("damaged lines of the name before it")
        << QByteArray("alice:256:0x0:3:0x5\nbob:1:0x1:2:0x3\nalice:0:0x0:3:0x5\nalice:1:0x0:3:0x5\n")
        << QByteArray("alice:256:0x0:3:0x5\nbob:1:0x1:2:0x3\nalice:0:0x0:7:0x0\nalice:1:0x0:3:0x5\n");
    QTest::newRow("only blank lines after it")
        << QByteArray("alice:0:0x0:3:0x5\n\n\n") << QByteArray("alice:0:0x0:7:0x0\n\n\n");
}

// A put that replaces an entry rewrites its line alone: every line after it
// keeps its bytes (a last line gains only its line feed), and the handle
// then finds the entries of those lines as they are.
void tst_SecurityDbStorage::replaceKeepsTheLinesAfter()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, changed);
    QVERIFY(m_root->write(macFile, file));
    // Taken before the change, since replacing an entry must alter neither the set of names nor
    // their order.
    const QStringList namesBefore = macNames();

    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    QCOMPARE(putMac(h, "alice", 7), 0);
    QCOMPARE(m_root->read(macFile), changed);
    for (const QString &name : namesBefore) {
        macent *e = getmacnam_r(h, name.toLatin1().constData());
        QVERIFY2(e, qPrintable(name));
        // Only alice's level changes; bob must still have the 2 from his own line, which shows
        // that the handle finds the right lines after the rewrite.
        QCOMPARE(int(e->max.level), name == "alice" ? 7 : name == "bob" ? 2 : 1);
        freemacent_r(e);
    }
    closemacdb_r(h);
    QCOMPARE(macNames(), namesBefore);
}

// Lookups that have read a handle's file part of the way, then an iteration
// and lookups on both sides of where they stopped.
void tst_SecurityDbStorage::lookupsThenIteration()
{
    // Carol has a damaged line before her good one, alice has a repeat, and dave's line ends
    // without a line feed. Bob, looked up first, stands in the middle.
    QVERIFY(m_root->write(macFile, "alice:0:0x0:3:0x5\ncarol:x\nbob:1:0x1:2:0x3\nalice:9:0x9:9:0x9\n"
                                   "carol:0:0x0:1:0x1\ndave:0:0x0:4:0x0"));
    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    macent *e = getmacnam_r(h, "bob");
    QVERIFY(e);
    QCOMPARE(int(e->max.level), 2);
    freemacent_r(e);
    QStringList names;
    // The walk has to begin at alice although the lookup already went past her, and must not
    // return the entries read so far twice.
    QCOMPARE(setmacent_r(h), 0);
    while ((e = getmacent_r(h))) {
        names << QStringLiteral("%1:%2").arg(e->name).arg(e->max.level);
        freemacent_r(e);
    }
    endmacent_r(h);
    QCOMPARE(names, QStringList({"alice:3", "bob:2", "carol:1", "dave:4"}));
    // Dave is the last line, alice lies before bob and carol after him, so the lookups go both
    // ways from where the first one stopped.
    for (const char *name : {"dave", "alice", "carol"}) {
        e = getmacnam_r(h, name);
        QVERIFY2(e, name);
        freemacent_r(e);
    }
    QVERIFY(!getmacnam_r(h, "eve"));
    QCOMPARE(errno, ENOENT);
    closemacdb_r(h);
}

// A file that has not changed for a while is read once and its table shared
// by later handles: each way of changing it must still be seen by the next
// handle, the same-size rewrite in place (same inode, same size) above all.
void tst_SecurityDbStorage::settledFileReadAgainOnceChanged()
{
    QVERIFY(m_root->write(macFile, macFixture));
    QVERIFY(m_root->write("/var/lib/velcor/cat", "0:Zero\n2:Two\n"));
    QVERIFY(m_root->write("/var/lib/velcor/aud", "user:alice:0x10:0x0\n"));
    QVERIFY(m_root->write("/var/lib/velcor/cap", "carol:0x1:0x3000\n"));
    // Only files whose last change is some seconds old are shared.
    QTest::qWait(2600);
    // The second open of each shares its table, the third uses it.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(macLevelOf("bob"), QStringLiteral("2"));
        QCOMPARE(catNames(), QStringLiteral("Zero,Two"));
        QCOMPARE(audMasksOf("alice"), QStringLiteral("16/0"));
        QCOMPARE(capNames(), QStringLiteral("carol"));
    }
    // Opened before the changes and kept open to the end, where it must still give bob's old
    // level.
    macdb_t *held = openmacdb_r();
    QVERIFY(held);

    // In place, the same size: only the times tell.
    {
        QFile file(m_root->filePath(macFile));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // In "bob:1:0x1:2" the highest level is the character at offset 10, so this one byte turns
        // the 2 into a 4.
        QVERIFY(file.seek(macFixture.indexOf("bob:1:0x1:2") + 10));
        QCOMPARE(file.write("4"), qint64(1));
    }
    // Makes sure that the size really gives no hint of the change.
    QCOMPARE(QFileInfo(m_root->filePath(macFile)).size(), qint64(macFixture.size()));
    // Replaced by another file of the same size.
    const QString catPath = m_root->filePath("/var/lib/velcor/cat");
    {
        // The file is closed at the end of this block, so its bytes are written out before the
        // rename. Both versions are 13 bytes long, but the new one is another inode.
        QFile fresh(catPath + QStringLiteral(".new"));
        QVERIFY(fresh.open(QIODevice::WriteOnly));
        QCOMPARE(fresh.write("0:Zero\n2:Owt\n"), qint64(13));
    }
    QCOMPARE(::rename(QFile::encodeName(catPath + QStringLiteral(".new")).constData(),
                      QFile::encodeName(catPath).constData()),
             0);
    // Changed through the library.
    {
        auddb_t *h = openauddb_r();
        QVERIFY(h);
        audent e{};
        e.kind = AUD_KIND_USER;
        e.name = const_cast<char *>("alice");
        // 0x20 reads as 32 below; the failure mask stays zero, which gives "32/0".
        e.success_mask = 0x20;
        QCOMPARE(putaudent_r(h, &e), 0);
        closeauddb_r(h);
    }
    // A line added.
    {
        QFile file(m_root->filePath("/var/lib/velcor/cap"));
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("bob:0x2:0x0\n") > 0);
    }

    // Every helper opens a new handle, so a table still shared from before the changes would show
    // the old values here.
    QCOMPARE(macLevelOf("bob"), QStringLiteral("4"));
    QCOMPARE(catNames(), QStringLiteral("Zero,Owt"));
    QCOMPARE(audMasksOf("alice"), QStringLiteral("32/0"));
    QCOMPARE(capNames(), QStringLiteral("carol,bob"));
    // A handle opened before keeps what it read.
    macent *e = getmacnam_r(held, "bob");
    QVERIFY(e);
    QCOMPARE(int(e->max.level), 2);
    freemacent_r(e);
    closemacdb_r(held);
    // A file gone reads as empty.
    QVERIFY(QFile::remove(m_root->filePath(macFile)));
    // A table remembered for the removed file must not be used either: the lookup finds nothing
    // instead of the earlier 4.
    QCOMPARE(macLevelOf("bob"), nullText(ENOENT));
}

void tst_SecurityDbStorage::garbageFileIsKept()
{
    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(20240611);
    for (char &c : garbage)
        c = char(generator.bounded(256));
    // Ends the last garbage line, so that the new entry starts on a line of its own.
    garbage += '\n';
    QVERIFY(m_root->write(macFile, garbage));

    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    QCOMPARE(putMac(h, "dave"), 0);
    closemacdb_r(h);
    QVERIFY(m_root->read(macFile).startsWith(garbage));
    // Only dave is looked for, as random bytes could in principle form an entry too.
    QVERIFY(macNames().contains("dave"));
}

void tst_SecurityDbStorage::lastLineWithoutLineFeed()
{
    // The put has to end this line before it adds its own; otherwise both would run together as
    // "0x5bob:0:..." and be damaged.
    QVERIFY(m_root->write(macFile, "alice:0:0x0:3:0x5"));
    QCOMPARE(macNames(), QStringList{"alice"});
    macdb_t *h = openmacdb_r();
    QCOMPARE(putMac(h, "bob"), 0);
    closemacdb_r(h);
    QCOMPARE(m_root->read(macFile), QByteArray("alice:0:0x0:3:0x5\nbob:0:0x0:0:0x0\n"));
}

void tst_SecurityDbStorage::modeAndOwnerKept()
{
    QVERIFY(m_root->write(macFile, macFixture));
    const QByteArray path = QFile::encodeName(m_root->filePath(macFile));
    // Differs from the 0644 a new file starts with, so a rewrite that did not carry the mode over
    // would be noticed.
    QVERIFY(::chmod(path.constData(), 0640) == 0);
    // Giving a file to another user takes root's privileges; without them only the mode is
    // checked.
    const bool root = ::geteuid() == 0;
    if (root)
        QVERIFY(::chown(path.constData(), 12345, 54321) == 0);

    macdb_t *h = openmacdb_r();
    QCOMPARE(putMac(h, "carol"), 0);
    closemacdb_r(h);

    struct stat st;
    QVERIFY(::stat(path.constData(), &st) == 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    if (root) {
        QCOMPARE(int(st.st_uid), 12345);
        QCOMPARE(int(st.st_gid), 54321);
    }
}

// A handle reads once; its own change re-reads the file under the lock, so
// it never writes back an old picture over somebody else's change.
void tst_SecurityDbStorage::staleHandleLosesNothing()
{
    QVERIFY(m_root->write(macFile, macFixture));
    // Both handles are opened on the same old content, and then each makes a change the other has
    // not seen.
    macdb_t *first = openmacdb_r();
    macdb_t *second = openmacdb_r();
    QCOMPARE(putMac(first, "carol"), 0);
    QVERIFY(!getmacnam_r(second, "carol")); // opened before the change
    // This write must bring in carol from the file; writing back the second handle's own picture
    // would lose her.
    QCOMPARE(putMac(second, "dave"), 0);
    QCOMPARE(rmmacnam_r(second, "alice"), 0);
    macent *carol = getmacnam_r(second, "carol"); // its change brought it up to date
    QVERIFY(carol);
    freemacent_r(carol);
    closemacdb_r(first);
    closemacdb_r(second);
    // Alice is gone, and the additions stand in the order they were made, whichever handle made
    // them.
    QCOMPARE(macNames(), QStringList({"bob", "carol", "dave"}));
}

void tst_SecurityDbStorage::iterationIsASnapshot()
{
    QVERIFY(m_root->write("/var/lib/velcor/cat", "0:Zero\n2:Two\n"));
    catdb_t *h = opencatdb_r();
    QCOMPARE(setcatent_r(h), 0);
    catent *e = getcatent_r(h);
    QVERIFY(e);
    QCOMPARE(QByteArray(e->name), QByteArray("Zero"));

    // Changing the database in the middle of the walk, as a caller that
    // updates what it iterates would, leaves the walk as it started.
    freecatent_r(e);
    // Allocated piece by piece because freecatent_r below releases the entry and its name.
    auto *changed = static_cast<catent *>(std::calloc(1, sizeof(catent)));
    changed->name = ::strdup("One");
    changed->mask = 1u << 1;
    QCOMPARE(putcatent_r(h, changed), 0);
    freecatent_r(changed);
    QCOMPARE(rmcatnam_r(h, "Two"), 0);
    // Two has been removed from the file, yet the walk still returns it, and then ends without
    // ever showing the added One.
    e = getcatent_r(h);
    QVERIFY(e);
    QCOMPARE(QByteArray(e->name), QByteArray("Two"));
    freecatent_r(e);
    QVERIFY(!getcatent_r(h));
    endcatent_r(h);

    // A new start takes up the present state, so the same handle now gives One and no longer Two.
    QCOMPARE(setcatent_r(h), 0);
    QStringList names;
    while ((e = getcatent_r(h))) {
        names << e->name;
        freecatent_r(e);
    }
    endcatent_r(h);
    closecatdb_r(h);
    QCOMPARE(names, QStringList({"Zero", "One"}));
}

void tst_SecurityDbStorage::concurrentWriters_data()
{
    QTest::addColumn<bool>("processes");
    // Both rows are needed: a lock that belongs to the process, such as a POSIX record lock, keeps
    // processes apart but not the threads within one.
    QTest::newRow("processes") << true;
    QTest::newRow("threads") << false;
}

// Several writers, each with one long-lived handle, add distinct users and
// remove half of them again, all at once.
void tst_SecurityDbStorage::concurrentWriters()
{
    QFETCH(bool, processes);
    QVERIFY(m_root->write(macFile, macFixture));
    const int writers = 6;
    constexpr int namesEach = 30;

    // Runs in a child process or a thread, so it uses no test macros and reports through its
    // result, which also serves as the exit code: 0 for success, 1 for any failure.
    const auto work = [](int writer) {
        macdb_t *h = openmacdb_r();
        if (!h)
            return 1;
        int failures = 0;
        for (int i = 0; i < namesEach; ++i) {
            const QByteArray name = QByteArray("w") + QByteArray::number(writer) + "-" + QByteArray::number(i);
            failures += putMac(h, name.constData(), uint8_t(i)) != 0;
            // Odd numbers are removed again right after they were added, which leaves 15 of each
            // writer's 30 names.
            if (i % 2 == 1)
                failures += rmmacnam_r(h, name.constData()) != 0;
        }
        closemacdb_r(h);
        return failures ? 1 : 0;
    };

    int failed = 0;
    if (processes) {
        std::vector<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            const pid_t pid = ::fork();
            if (pid == 0)
                ::_exit(work(w));
            QVERIFY(pid > 0);
            children.push_back(pid);
        }
        // Every child is waited for before the file is examined. One that was killed counts as
        // failed, like one that returned 1.
        for (const pid_t pid : children) {
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        }
    } else {
        // Sized before the threads start, so each one writes an element of its own and the vector
        // never moves its memory.
        std::vector<int> results(writers, 0);
        std::vector<std::thread> threads;
        for (int w = 0; w < writers; ++w)
            threads.emplace_back([&results, &work, w] { results[size_t(w)] = work(w); });
        for (std::thread &t : threads)
            t.join();
        for (const int r : results)
            failed += r;
    }
    QCOMPARE(failed, 0);

    // The two fixture entries and 6 times 15 remaining names make 92.
    QSet<QString> expected = {"alice", "bob"};
    for (int w = 0; w < writers; ++w) {
        for (int i = 0; i < namesEach; i += 2)
            expected.insert(QStringLiteral("w%1-%2").arg(w).arg(i));
    }
    const QStringList names = macNames();
    // The number is compared as well because turning the list into a set would hide a name that
    // appears twice.
    QCOMPARE(names.size(), expected.size());
    QCOMPARE(QSet<QString>(names.begin(), names.end()), expected);
    // Every line of the file is an entry: nothing half written.
    QCOMPARE(m_root->read(macFile).count('\n'), expected.size());
    // The lock file stays, but no writer may leave a temporary file behind.
    QCOMPARE(storageListing(), QStringList({"mac", "mac.lock"}));
}

void tst_SecurityDbStorage::fullDiskKeepsOldFile()
{
    const QString dir = m_root->filePath(storageDir);
    QVERIFY(QDir().mkpath(dir));
    const QByteArray mountPoint = QFile::encodeName(dir);
    // Mounting needs privileges that a test run often lacks, so a refusal skips the test instead
    // of failing it.
    if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("mounting a small tmpfs is not allowed here");
    MountGuard guard(mountPoint);

    // Written after the mount, which would hide files put into the directory earlier.
    QVERIFY(m_root->write(macFile, macFixture));
    // Created while there is still room, so that the put fails when it writes its data and not
    // over the lock file.
    QVERIFY(m_root->write("/var/lib/velcor/mac.lock", ""));
    {
        // Fill the device to the last block.
        QFile filler(dir + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Each block is flushed at once, so the loop ends at the first one the device has no room
        // for. The filler remains, which keeps the device full during the put.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    macdb_t *h = openmacdb_r();
    QVERIFY(h);
    const QByteArray longName(3000, 'n');
    QCOMPARE(putMac(h, longName.constData()), -1);
    QCOMPARE(errno, ENOSPC);
    QCOMPARE(m_root->read(macFile), macFixture);
    // The unfinished replacement must have been cleaned up; only the test's own files are left.
    QCOMPARE(storageListing(), QStringList({"filler", "mac", "mac.lock"}));
    // The handle keeps what it had.
    macent *alice = getmacnam_r(h, "alice");
    QVERIFY(alice);
    freemacent_r(alice);
    // The entry that could not be stored may not linger in the handle either, or its reader would
    // see something the file does not have.
    QVERIFY(!getmacnam_r(h, longName.constData()));
    closemacdb_r(h);
}

void tst_SecurityDbStorage::storageThatIsADirectory()
{
    // Creates a directory at the very path where the database expects its file.
    QVERIFY(QDir().mkpath(m_root->filePath(macFile)));
    QVERIFY(!openmacdb_r());
    QCOMPARE(errno, EISDIR);
    // The other families are not affected.
    micdb_t *mic = openmicdb_r();
    QVERIFY(mic);
    closemicdb_r(mic);
}

void tst_SecurityDbStorage::unreadableStorage()
{
    QVERIFY(m_root->write(macFile, macFixture));
    // A temporary directory is open to its owner only. Without this the child would be stopped at
    // the root, and EACCES would say nothing about the file's own mode.
    QVERIFY(::chmod(QFile::encodeName(m_root->path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_root->filePath(macFile)).constData(), 0) == 0);
    // Root may read a file of any mode, so the open has to be tried without its privileges. A
    // successful open returns 0 and fails the comparison below.
    const int error = inUnprivilegedChild([] {
        macdb_t *h = openmacdb_r();
        if (h) {
            closemacdb_r(h);
            return 0;
        }
        return errno;
    });
    // Comparing names gives a readable message, and a child that did not run properly shows up as
    // "errno -1" or "errno 125".
    QCOMPARE(errnoName(error), errnoName(EACCES));
}

void tst_SecurityDbStorage::unwritableDirectoryKeepsOldFile()
{
    QVERIFY(m_root->write(macFile, macFixture));
    // The lock can be taken; only the replacement file cannot be made.
    QVERIFY(m_root->write("/var/lib/velcor/mac.lock", ""));
    // The child may run as another user than the file's owner and still has to be able to open the
    // lock for writing.
    QVERIFY(::chmod(QFile::encodeName(m_root->filePath("/var/lib/velcor/mac.lock")).constData(), 0666) == 0);
    QVERIFY(::chmod(QFile::encodeName(m_root->path()).constData(), 0755) == 0);
    // Comes last, since no further file can be created here afterwards.
    QVERIFY(::chmod(QFile::encodeName(m_root->filePath(storageDir)).constData(), 0555) == 0);

    const int error = inUnprivilegedChild([] {
        macdb_t *h = openmacdb_r();
        if (!h)
            return 100;
        const int result = putMac(h, "carol");
        // Noted before the handle is closed, as closing it might change errno.
        const int putError = errno;
        closemacdb_r(h);
        return result == 0 ? 0 : putError;
    });
    ::chmod(QFile::encodeName(m_root->filePath(storageDir)).constData(), 0755);
    // The directory is writable again by now. A failing comparison leaves the function at once,
    // and cleanup() could then not remove the files in a read-only directory.
    QCOMPARE(errnoName(error), errnoName(EACCES));
    QCOMPARE(m_root->read(macFile), macFixture);
    QCOMPARE(storageListing(), QStringList({"mac", "mac.lock"}));
}

QTEST_GUILESS_MAIN(tst_SecurityDbStorage)
#include "tst_securitydbstorage.moc"
