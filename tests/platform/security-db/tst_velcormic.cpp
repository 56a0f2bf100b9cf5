// The label database families cat, lev, mac and mic: lookups, iteration
// order, puts that replace and add, removes, and that every change reaches
// the file and handles opened afterwards.
#include "testroot.h"

#include <velcor/mic.h>

#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Absolute paths as the library knows them. afterEdit() puts the value of TESK_SYSROOT in front of
// them, so the leading slash also serves as the separator.
const char catFile[] = "/var/lib/velcor/cat";
const char levFile[] = "/var/lib/velcor/lev";
const char macFile[] = "/var/lib/velcor/mac";
const char micFile[] = "/var/lib/velcor/mic";

// The bits are stored as 3, 0, 5 on purpose: a listing in bit order (0, 3, 5) then differs from
// one in file order. The comment line has to survive each put and remove, which the expected file
// contents check.
const QByteArray catFixture = "# label categories\n3:Three\n0:Zero\n5:Five\n";
const QByteArray levFixture = "0:Unclassified\n2:Secret\n1:Confidential\n";
// A line holds the name, the minimum level and categories, then the maximum level and categories.
// Alice therefore ranges from level 0 without categories to level 3 with mask 0x5, that is bits 0
// and 2.
const QByteArray macFixture = "alice:0:0x0:3:0x5\nbob:1:0x1:2:0x3\n";
const QByteArray micFixture = "alice:63\nbob:1\n";

// Entries are built the way the plug-ins build them: malloc and a strdup'ed
// name, released with the family's free function.
template<typename Entry> Entry *newEntry(const char *name)
{
    // calloc leaves each field the caller does not set at zero, including the reserved bytes of a
    // macent's labels. Both blocks come from the C allocator, so the entry must not be released
    // with delete.
    auto *e = static_cast<Entry *>(std::calloc(1, sizeof(Entry)));
    e->name = ::strdup(name);
    return e;
}

// Lists through a handle of its own, so after a put or remove it shows what reached the file and
// not what the writing handle remembers.
QString catList()
{
    catdb_t *h = opencatdb_r();
    if (!h || setcatent_r(h) != 0)
        return QStringLiteral("cannot list");
    QStringList items;
    // A null entry ends the loop. Each entry handed out belongs to the caller and is freed before
    // the next one is fetched.
    while (catent *e = getcatent_r(h)) {
        // A category is kept as a mask with one bit set, and counting the trailing zeros gives
        // back the bit number: the line "3:Three" arrives as mask 0x8 and prints as "3:Three". The
        // builtin is undefined for 0, so this relies on listed entries having a bit.
        items << QStringLiteral("%1:%2").arg(__builtin_ctzll(e->mask)).arg(e->name);
        freecatent_r(e);
    }
    endcatent_r(h);
    closecatdb_r(h);
    return items.join(' ');
}

QString putCat(uint64_t mask, const char *name)
{
    catdb_t *h = opencatdb_r();
    catent *e = newEntry<catent>(name);
    e->mask = mask;
    const int result = putcatent_r(h, e);
    // Saved at once, because freeing the entry and closing the handle may change errno before
    // resultText() gets to see it.
    const int error = errno;
    freecatent_r(e);
    closecatdb_r(h);
    // The text joins the call's outcome and the list read afterwards, so one expected string
    // covers both, for example "-1 EINVAL | 0:Zero 3:Three 5:Five" for a put that must change
    // nothing.
    return resultText(result, error) + " | " + catList();
}

QString rmCat(const char *name)
{
    catdb_t *h = opencatdb_r();
    const int result = rmcatnam_r(h, name);
    const int error = errno;
    closecatdb_r(h);
    return resultText(result, error) + " | " + catList();
}

// Works like catList(), but a level is a plain number and needs no conversion from a mask. arg()
// prints the uint8_t as a number, so 255 shows as "255".
QString levList()
{
    levdb_t *h = openlevdb_r();
    if (!h || setlevent_r(h) != 0)
        return QStringLiteral("cannot list");
    QStringList items;
    while (levent *e = getlevent_r(h)) {
        items << QStringLiteral("%1:%2").arg(e->level).arg(e->name);
        freelevent_r(e);
    }
    endlevent_r(h);
    closelevdb_r(h);
    return items.join(' ');
}

QString putLev(uint8_t level, const char *name)
{
    levdb_t *h = openlevdb_r();
    levent *e = newEntry<levent>(name);
    e->level = level;
    const int result = putlevent_r(h, e);
    const int error = errno;
    freelevent_r(e);
    closelevdb_r(h);
    return resultText(result, error) + " | " + levList();
}

QString rmLev(const char *name)
{
    levdb_t *h = openlevdb_r();
    const int result = rmlevnam_r(h, name);
    const int error = errno;
    closelevdb_r(h);
    return resultText(result, error) + " | " + levList();
}

// Prints level 3 with mask 0x5 as "3:0x5". Reserved bytes other than zero add " reserved-set",
// which no expected text contains, so a label with stray bytes makes its row fail.
QString labelText(const MacLabel &l)
{
    static const uint8_t zero[sizeof l.reserved] = {};
    return QStringLiteral("%1:0x%2%3")
        .arg(l.level)
        .arg(l.categories, 0, 16)
        .arg(std::memcmp(l.reserved, zero, sizeof zero) == 0 ? "" : " reserved-set");
}

// Takes an open handle so that putMac() can ask the very handle it wrote with. The handle stays
// open and remains the caller's to close.
QString getMac(macdb_t *h, const char *name)
{
    macent *e = getmacnam_r(h, name);
    if (!e)
        return nullText(errno);
    const QString text = QStringLiteral("%1 %2 %3").arg(e->name, labelText(e->min), labelText(e->max));
    freemacent_r(e);
    return text;
}

QString getMac(const char *name)
{
    macdb_t *h = openmacdb_r();
    const QString text = getMac(h, name);
    closemacdb_r(h);
    return text;
}

QString putMac(const char *name, MacLabel min, MacLabel max)
{
    macdb_t *h = openmacdb_r();
    macent *e = newEntry<macent>(name);
    e->min = min;
    e->max = max;
    const int result = putmacent_r(h, e);
    const int error = errno;
    freemacent_r(e);
    // The writing handle holds exactly what a new reader reads.
    const QString own = getMac(h, name);
    closemacdb_r(h);
    // Read through a second handle once the writer is closed. If the two answers differ, the text
    // gains " but reopened ..." and can no longer match the expected one.
    const QString reopened = getMac(name);
    return resultText(result, error) + " | " + own + (own == reopened ? "" : " but reopened " + reopened);
}

QString rmMac(const char *name)
{
    macdb_t *h = openmacdb_r();
    const int result = rmmacnam_r(h, name);
    const int error = errno;
    closemacdb_r(h);
    // The lookup runs on a fresh handle, so a successful removal reads "0 | null ENOENT" only when
    // the name is gone from the file as well.
    return resultText(result, error) + " | " + getMac(name);
}

QString getMic(const char *name)
{
    micdb_t *h = openmicdb_r();
    micent *e = getmicnam_r(h, name);
    const int error = errno;
    // The handle is closed before the entry is read, so this also requires that an entry outlives
    // the handle it came from. errno was saved above because the close may overwrite it.
    closemicdb_r(h);
    if (!e)
        return nullText(error);
    const QString text = QStringLiteral("%1 %2").arg(e->name).arg(e->ilevel);
    freemicent_r(e);
    return text;
}

QString putMic(const char *name, uint8_t ilevel)
{
    micdb_t *h = openmicdb_r();
    micent *e = newEntry<micent>(name);
    e->ilevel = ilevel;
    const int result = putmicent_r(h, e);
    const int error = errno;
    freemicent_r(e);
    closemicdb_r(h);
    return resultText(result, error) + " | " + getMic(name);
}

QString rmMic(const char *name)
{
    micdb_t *h = openmicdb_r();
    const int result = rmmicnam_r(h, name);
    const int error = errno;
    closemicdb_r(h);
    return resultText(result, error) + " | " + getMic(name);
}

// Appends line to the storage file, as an administrator's editor would, then
// runs probe: a value beyond a field's range makes the line no entry.
QString afterEdit(const char *file, const QByteArray &line, const Probe &probe)
{
    QFile storage(QFile::decodeName(qgetenv("TESK_SYSROOT")) + QLatin1String(file));
    // Append keeps the fixture's lines and puts the new one at the end. A short write counts as a
    // failure, since half a line would test something else.
    if (!storage.open(QIODevice::Append) || storage.write(line) != line.size())
        return QStringLiteral("cannot edit");
    // QFile buffers what is written; closing pushes it out before the probe opens the file by
    // itself.
    storage.close();
    return probe();
}

// The empty initializer clears the reserved bytes, so labels built here print without the "
// reserved-set" mark.
MacLabel label(uint8_t level, uint64_t categories)
{
    MacLabel l = {};
    l.level = level;
    l.categories = categories;
    return l;
}

} // namespace

// Each family has a _data function with the rows and a test function that runs one row against the
// family's file. QtTest calls init() and cleanup() around every row, so a row that puts or removes
// entries leaves nothing behind for the next, and rows may be added in any order.
class tst_VelcorMic : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cat_data();
    void cat();
    void lev_data();
    void lev();
    void mac_data();
    void mac();
    void mic_data();
    void mic();
    void nullHandles();

private:
    std::unique_ptr<TestRoot> m_root;
};

// Builds a new root with all four fixtures for each row. A failed QVERIFY here keeps the test
// function from running on a half-filled root.
void tst_VelcorMic::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->write(catFile, catFixture));
    QVERIFY(m_root->write(levFile, levFixture));
    QVERIFY(m_root->write(macFile, macFixture));
    QVERIFY(m_root->write(micFile, micFixture));
}

// Destroys the root after each row, also after a failed one, since QtTest calls cleanup() in
// either case.
void tst_VelcorMic::cleanup()
{
    m_root.reset();
}

// Each row gives the probe, the text it must return and the file's bytes. Rows that only read, or
// whose put or remove is refused, carry a null array in place of the bytes.
void tst_VelcorMic::cat_data()
{
    addContractColumns();
    QTest::newRow("iteration in bit order") << Probe(catList) << "0:Zero 3:Three 5:Five" << QByteArray();
    // Bit 4 goes between the stored 0 and 5, while the unsorted 3 and 0 stay where they are: a put
    // inserts one line and does not sort the file.
    QTest::newRow("put new bit goes in bit order")
        << Probe([] { return putCat(1u << 4, "Four"); }) << "0 | 0:Zero 3:Three 4:Four 5:Five"
        << QByteArray("# label categories\n3:Three\n0:Zero\n4:Four\n5:Five\n");
    // The constant has to be 64 bits wide, as shifting a 32-bit 1 by 63 is undefined. Bit 63 is
    // the last one the mask can hold.
    QTest::newRow("put highest bit") << Probe([] { return putCat(UINT64_C(1) << 63, "Top"); })
                                     << "0 | 0:Zero 3:Three 5:Five 63:Top"
                                     << QByteArray("# label categories\n3:Three\n0:Zero\n5:Five\n63:Top\n");
    // The listing skips the line, yet the line stays in the file: reading does not tidy up what it
    // cannot use.
    QTest::newRow("bit 64 is no entry") << Probe([] { return afterEdit(catFile, "64:Beyond\n", catList); })
                                        << "0:Zero 3:Three 5:Five" << QByteArray(catFixture + "64:Beyond\n");
    // A put finds its line by bit, not by name. Bit 3 is stored as "Three", so "Drei" takes over
    // that line in its old place and no second entry appears.
    QTest::newRow("put on a stored bit renames")
        << Probe([] { return putCat(1u << 3, "Drei"); }) << "0 | 0:Zero 3:Drei 5:Five"
        << QByteArray("# label categories\n3:Drei\n0:Zero\n5:Five\n");
    QTest::newRow("remove by name") << Probe([] { return rmCat("Zero"); }) << "0 | 3:Three 5:Five"
                                    << QByteArray("# label categories\n3:Three\n5:Five\n");
    QTest::newRow("remove missing name") << Probe([] { return rmCat("Nine"); }) << "-1 ENOENT | 0:Zero 3:Three 5:Five"
                                         << QByteArray();
    // A mask of 0 names no bit, so there is no number to store it under.
    QTest::newRow("put without a bit") << Probe([] { return putCat(0, "None"); }) << "-1 EINVAL | 0:Zero 3:Three 5:Five"
                                       << QByteArray();
    // 0x6 has bits 1 and 2 set, but one entry stands for one bit, so the put is refused and the
    // list stays as it was.
    QTest::newRow("put with two bits") << Probe([] { return putCat(0x6, "Two"); })
                                       << "-1 EINVAL | 0:Zero 3:Three 5:Five" << QByteArray();
}

void tst_VelcorMic::cat()
{
    runContractRow(*m_root, catFile);
}

void tst_VelcorMic::lev_data()
{
    addContractColumns();
    QTest::newRow("iteration in level order")
        << Probe(levList) << "0:Unclassified 1:Confidential 2:Secret" << QByteArray();
    QTest::newRow("put new level") << Probe([] { return putLev(255, "Top"); })
                                   << "0 | 0:Unclassified 1:Confidential 2:Secret 255:Top"
                                   << QByteArray("0:Unclassified\n2:Secret\n1:Confidential\n255:Top\n");
    // Cut down to a uint8_t, 256 would become 0 and show up as a second entry of level 0. The row
    // demands that the line is skipped instead.
    QTest::newRow("level 256 is no entry")
        << Probe([] { return afterEdit(levFile, "256:Beyond\n", levList); }) << "0:Unclassified 1:Confidential 2:Secret"
        << QByteArray(levFixture + "256:Beyond\n");
    QTest::newRow("put on a stored level renames")
        << Probe([] { return putLev(2, "Restricted"); }) << "0 | 0:Unclassified 1:Confidential 2:Restricted"
        << QByteArray("0:Unclassified\n2:Restricted\n1:Confidential\n");
    QTest::newRow("remove by name") << Probe([] { return rmLev("Confidential"); }) << "0 | 0:Unclassified 2:Secret"
                                    << QByteArray("0:Unclassified\n2:Secret\n");
    QTest::newRow("remove missing name") << Probe([] { return rmLev("Nothing"); })
                                         << "-1 ENOENT | 0:Unclassified 1:Confidential 2:Secret" << QByteArray();
}

void tst_VelcorMic::lev()
{
    runContractRow(*m_root, levFile);
}

void tst_VelcorMic::mac_data()
{
    addContractColumns();
    QTest::newRow("found") << Probe([] { return getMac("alice"); }) << "alice 0:0x0 3:0x5" << QByteArray();
    QTest::newRow("not found") << Probe([] { return getMac("zed"); }) << "null ENOENT" << QByteArray();
    QTest::newRow("lookup is exact") << Probe([] { return getMac("Alice"); }) << "null ENOENT" << QByteArray();
    // Bit 63 alone is written as an 8 followed by fifteen zeros, which checks that the upper half
    // of the mask survives both writing and reading.
    QTest::newRow("put new user") << Probe([] { return putMac("carol", label(0, 0), label(2, UINT64_C(1) << 63)); })
                                  << "0 | carol 0:0x0 2:0x8000000000000000"
                                  << QByteArray(macFixture + "carol:0:0x0:2:0x8000000000000000\n");
    // The limits of the fields: the highest value is stored and read back,
    // the next one makes the line no entry.
    QTest::newRow("put highest levels and categories")
        << Probe([] { return putMac("carol", label(255, UINT64_MAX), label(255, UINT64_MAX)); })
        << "0 | carol 255:0xffffffffffffffff 255:0xffffffffffffffff"
        << QByteArray(macFixture + "carol:255:0xffffffffffffffff:255:0xffffffffffffffff\n");
    QTest::newRow("minimum level 256 is no entry")
        << Probe([] { return afterEdit(macFile, "carol:256:0x0:3:0x5\n", [] { return getMac("carol"); }); })
        << "null ENOENT" << QByteArray(macFixture + "carol:256:0x0:3:0x5\n");
    QTest::newRow("maximum level 256 is no entry")
        << Probe([] { return afterEdit(macFile, "carol:0:0x0:256:0x5\n", [] { return getMac("carol"); }); })
        << "null ENOENT" << QByteArray(macFixture + "carol:0:0x0:256:0x5\n");
    // The value is 2 to the power of 64, a 1 with sixteen zeros. Kept to 64 bits it would read as
    // 0 and look like a valid empty mask, so the overflow itself must be noticed.
    QTest::newRow("categories beyond 64 bits are no entry") << Probe([] {
        return afterEdit(macFile, "carol:0:0x0:3:0x10000000000000000\n", [] { return getMac("carol"); });
    }) << "null ENOENT" << QByteArray(macFixture + "carol:0:0x0:3:0x10000000000000000\n");
    // Both the prefix and the digits may be in capitals. The result is in small letters because
    // labelText() formats the parsed number, while the file keeps its own spelling.
    QTest::newRow("hexadecimal digits in either case")
        << Probe([] { return afterEdit(macFile, "carol:0:0X1F:3:0xAbC\n", [] { return getMac("carol"); }); })
        << "carol 0:0x1f 3:0xabc" << QByteArray(macFixture + "carol:0:0X1F:3:0xAbC\n");
    QTest::newRow("a letter beyond f is no entry")
        << Probe([] { return afterEdit(macFile, "carol:0:0x0:3:0x5g\n", [] { return getMac("carol"); }); })
        << "null ENOENT" << QByteArray(macFixture + "carol:0:0x0:3:0x5g\n");
    QTest::newRow("0x without digits is no entry")
        << Probe([] { return afterEdit(macFile, "carol:0:0x:3:0x5\n", [] { return getMac("carol"); }); })
        << "null ENOENT" << QByteArray(macFixture + "carol:0:0x:3:0x5\n");
    // The stored line has no place for the reserved bytes, so the 0x5a pattern must be gone when
    // the entry is read back, from the writing handle as well as from a new one.
    QTest::newRow("put replaces, unused bytes read back zero") << Probe([] {
        MacLabel min = label(1, 2);
        std::memset(min.reserved, 0x5a, sizeof min.reserved);
        return putMac("alice", min, label(1, 2));
    }) << "0 | alice 1:0x2 1:0x2" << QByteArray("alice:1:0x2:1:0x2\nbob:1:0x1:2:0x3\n");
    QTest::newRow("remove") << Probe([] { return rmMac("alice"); }) << "0 | null ENOENT"
                            << QByteArray("bob:1:0x1:2:0x3\n");
    QTest::newRow("remove missing") << Probe([] { return rmMac("zed"); }) << "-1 ENOENT | null ENOENT" << QByteArray();
}

void tst_VelcorMic::mac()
{
    runContractRow(*m_root, macFile);
}

void tst_VelcorMic::mic_data()
{
    addContractColumns();
    QTest::newRow("found") << Probe([] { return getMic("alice"); }) << "alice 63" << QByteArray();
    QTest::newRow("not found") << Probe([] { return getMic("zed"); }) << "null ENOENT" << QByteArray();
    QTest::newRow("put new user") << Probe([] { return putMic("carol", 2); }) << "0 | carol 2"
                                  << QByteArray(micFixture + "carol:2\n");
    QTest::newRow("put highest integrity level")
        << Probe([] { return putMic("carol", 255); }) << "0 | carol 255" << QByteArray(micFixture + "carol:255\n");
    // As with levels, 256 does not fit the field and would wrap to 0, so the whole line is passed
    // over and carol is not found.
    QTest::newRow("integrity level 256 is no entry")
        << Probe([] { return afterEdit(micFile, "carol:256\n", [] { return getMic("carol"); }); }) << "null ENOENT"
        << QByteArray(micFixture + "carol:256\n");
    QTest::newRow("put replaces") << Probe([] { return putMic("bob", 5); }) << "0 | bob 5"
                                  << QByteArray("alice:63\nbob:5\n");
    QTest::newRow("remove") << Probe([] { return rmMic("alice"); }) << "0 | null ENOENT" << QByteArray("bob:1\n");
    QTest::newRow("remove missing") << Probe([] { return rmMic("zed"); }) << "-1 ENOENT | null ENOENT" << QByteArray();
}

void tst_VelcorMic::mic()
{
    runContractRow(*m_root, micFile);
}

// Tries one call of each family on a null handle. errno is cleared before each call, so an EINVAL
// left by the one before cannot make the next check pass.
void tst_VelcorMic::nullHandles()
{
    errno = 0;
    QCOMPARE(setcatent_r(nullptr), -1);
    QCOMPARE(errno, EINVAL);
    errno = 0;
    QVERIFY(!getlevent_r(nullptr));
    QCOMPARE(errno, EINVAL);
    errno = 0;
    QVERIFY(!getmacnam_r(nullptr, "alice"));
    QCOMPARE(errno, EINVAL);
    errno = 0;
    QCOMPARE(putmicent_r(nullptr, nullptr), -1);
    QCOMPARE(errno, EINVAL);
    // Releasing and closing nothing is harmless.
    freecatent_r(nullptr);
    endcatent_r(nullptr);
    closemacdb_r(nullptr);
}

QTEST_GUILESS_MAIN(tst_VelcorMic)
#include "tst_velcormic.moc"
