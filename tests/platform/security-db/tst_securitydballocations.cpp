// The security databases when memory runs out: each step (open, lookup,
// iteration, put, remove, and the text lookups over them) is run again and
// again with one more of its allocations failing, until none is left to
// fail. Every run must give the right answer or fail with ENOMEM, leave the
// file with its old or its new bytes, and leave nothing allocated once the
// handle is closed.
#include "allocfaults.h"
#include "testroot.h"

#include <velcor/aud.h>
#include <velcor/cap.h>
#include <velcor/mic.h>
#include <velcor/qim.h>

#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A step's outcome. The steps run while allocations are counted, so they
// allocate nothing of their own and only note what they saw.
struct Outcome
{
    bool right = false; // the step did what it should and saw what it should
    int error = 0;      // errno of the failing call when it did not
};

Outcome fromResult(int result)
{
    Outcome o;
    o.right = result == 0;
    o.error = result == 0 ? 0 : errno;
    return o;
}

const char macFile[] = "/var/lib/velcor/mac";
const char audFile[] = "/var/lib/velcor/aud";
const char catFile[] = "/var/lib/velcor/cat";
const char capFile[] = "/var/lib/velcor/cap";
const char ilevFile[] = "/var/lib/velcor/ilev";

// Comments, a damaged line and a repeated name among good lines.
const QByteArray macFixture = "# labels\n"
                              "alice:0:0x0:3:0x5\n"
                              "carol:x:0x0:3:0x5\n"
                              "bob:1:0x1:2:0x3\n"
                              "\n"
                              "alice:9:0x9:9:0x9\n"
                              "carol:0:0x0:1:0x1\n";
const QByteArray audFixture = "default:root:0x1:0x3\n"
                              "user:alice:0x10:0x0\n"
                              "group:developers:0x7:0x7\n"
                              "user:bob:0xff:0x80\n"
                              "group:developers:0x1:0x1\n"
                              "group:alice:0x2:0x2\n";
// Names longer than the blocks a table takes its memory from, so that each
// name and key needs a block of its own. The rows "long names first" put
// two such entries ahead of each fixture, which the steps then also expect.
const QByteArray longName(1100 * 1024, 'n');
const QByteArray longA = longName + 'a';
const QByteArray longB = longName + 'b';
const QByteArray macLongNames = longA + ":0:0x0:1:0x1\n" + longB + ":0:0x0:2:0x2\n";
const QByteArray audLongNames = "user:" + longA + ":0x1:0x1\n" + "group:" + longB + ":0x2:0x2\n";
bool longNamesFirst = false;
const QByteArray catFixture = "0:Zero\n3:Three\n";
const QByteArray capFixture = "carol:0x1:0x3000\ndave:0x0:0x1\n";
const QByteArray ilevFixture = "0:Low\n1:High\nmax:1\n";

Outcome macLookup()
{
    macdb_t *h = openmacdb_r();
    if (!h)
        return fromResult(-1);
    Outcome o;
    macent *bob = getmacnam_r(h, "bob");
    macent *alice = bob ? getmacnam_r(h, "alice") : nullptr;
    macent *longOne = alice && longNamesFirst ? getmacnam_r(h, longB.constData()) : nullptr;
    o.right = alice && bob->max.level == 2 && alice->max.level == 3
              && (!longNamesFirst || (longOne && longOne->max.level == 2));
    o.error = o.right ? 0 : errno;
    freemacent_r(longOne);
    freemacent_r(alice);
    freemacent_r(bob);
    closemacdb_r(h);
    return o;
}

Outcome macIteration()
{
    macdb_t *h = openmacdb_r();
    if (!h)
        return fromResult(-1);
    Outcome o;
    const char *const expected[] = {longA.constData(), longB.constData(), "alice", "bob", "carol"};
    const size_t first = longNamesFirst ? 0 : 2;
    size_t seen = first;
    bool inOrder = true;
    errno = 0;
    while (macent *e = getmacent_r(h)) {
        inOrder = inOrder && seen < 5 && std::strcmp(e->name, expected[seen]) == 0;
        ++seen;
        freemacent_r(e);
    }
    o.error = errno;
    o.right = o.error == 0 && inOrder && seen == 5;
    endmacent_r(h);
    closemacdb_r(h);
    return o;
}

// Lookups on a handle whose iteration may have run out of memory halfway
// through the file: the lines read before the failure are found as well as
// those after it.
Outcome macLookupAfterIteration()
{
    macdb_t *h = openmacdb_r();
    if (!h)
        return fromResult(-1);
    setmacent_r(h);
    endmacent_r(h);
    Outcome o;
    errno = 0;
    macent *carol = getmacnam_r(h, "carol");
    macent *alice = carol ? getmacnam_r(h, "alice") : nullptr;
    macent *bob = alice ? getmacnam_r(h, "bob") : nullptr;
    macent *longOne = bob && longNamesFirst ? getmacnam_r(h, longA.constData()) : nullptr;
    o.right = bob && alice->max.level == 3 && bob->max.level == 2 && carol->max.level == 1
              && (!longNamesFirst || (longOne && longOne->max.level == 1));
    o.error = o.right ? 0 : errno;
    freemacent_r(longOne);
    freemacent_r(bob);
    freemacent_r(alice);
    freemacent_r(carol);
    closemacdb_r(h);
    return o;
}

Outcome macPut(const char *name, uint8_t maxLevel)
{
    macdb_t *h = openmacdb_r();
    if (!h)
        return fromResult(-1);
    macent e = {};
    e.name = const_cast<char *>(name);
    e.max.level = maxLevel;
    Outcome o = fromResult(putmacent_r(h, &e));
    if (o.right) {
        // The handle holds what it wrote.
        macent *back = getmacnam_r(h, name);
        o.right = back && back->max.level == maxLevel;
        o.error = o.right ? 0 : errno;
        freemacent_r(back);
    }
    closemacdb_r(h);
    return o;
}

Outcome macPutNew()
{
    return macPut("dave", 4);
}

Outcome macPutReplacing()
{
    return macPut("bob", 7);
}

Outcome macRemoveRepeated()
{
    macdb_t *h = openmacdb_r();
    if (!h)
        return fromResult(-1);
    Outcome o = fromResult(rmmacnam_r(h, "alice"));
    if (o.right) {
        macent *gone = getmacnam_r(h, "alice");
        o.right = !gone && errno == ENOENT;
        o.error = o.right ? 0 : errno;
        freemacent_r(gone);
    }
    closemacdb_r(h);
    return o;
}

Outcome audLookup()
{
    auddb_t *h = openauddb_r();
    if (!h)
        return fromResult(-1);
    Outcome o;
    audent *e = getaudtype_r(h, AUD_KIND_USER, "bob");
    audent *longOne = e && longNamesFirst ? getaudtype_r(h, AUD_KIND_USER, longA.constData()) : nullptr;
    o.right = e && e->success_mask == 0xff && e->failure_mask == 0x80
              && (!longNamesFirst || (longOne && longOne->success_mask == 0x1));
    o.error = o.right ? 0 : errno;
    freeaudent_r(longOne);
    freeaudent_r(e);
    closeauddb_r(h);
    return o;
}

Outcome audGroups()
{
    auddb_t *h = openauddb_r();
    if (!h)
        return fromResult(-1);
    Outcome o = fromResult(setaudent_r(h, AUD_KIND_GROUP));
    if (o.right) {
        const char *const expected[] = {longB.constData(), "developers", "alice"};
        const size_t first = longNamesFirst ? 0 : 1;
        size_t seen = first;
        bool inOrder = true;
        errno = 0;
        while (audent *e = getaudent_r(h)) {
            inOrder = inOrder && seen < 3 && std::strcmp(e->name, expected[seen]) == 0
                      && (seen != 1 || e->success_mask == 0x7);
            ++seen;
            freeaudent_r(e);
        }
        o.error = errno;
        o.right = o.error == 0 && inOrder && seen == 3;
        endaudent_r(h);
    }
    closeauddb_r(h);
    return o;
}

Outcome audPut()
{
    auddb_t *h = openauddb_r();
    if (!h)
        return fromResult(-1);
    audent e = {};
    e.kind = AUD_KIND_USER;
    e.name = const_cast<char *>("bob");
    e.success_mask = 0x101;
    e.failure_mask = 0x3;
    const Outcome o = fromResult(putaudent_r(h, &e));
    closeauddb_r(h);
    return o;
}

// A new entry whose name takes a block of its own.
Outcome audPutLong()
{
    auddb_t *h = openauddb_r();
    if (!h)
        return fromResult(-1);
    audent e = {};
    e.kind = AUD_KIND_GROUP;
    e.name = const_cast<char *>(longName.constData()); // a name of its own, not longB
    e.success_mask = 0x5;
    Outcome o = fromResult(putaudent_r(h, &e));
    if (o.right) {
        audent *back = getaudtype_r(h, AUD_KIND_GROUP, longName.constData());
        o.right = back && back->success_mask == 0x5;
        o.error = o.right ? 0 : errno;
        freeaudent_r(back);
    }
    closeauddb_r(h);
    return o;
}

// A put into a family that keeps its lines in order.
Outcome catPutOrdered()
{
    catdb_t *h = opencatdb_r();
    if (!h)
        return fromResult(-1);
    catent e = {};
    e.name = const_cast<char *>("Two");
    e.mask = 1u << 2;
    const Outcome o = fromResult(putcatent_r(h, &e));
    closecatdb_r(h);
    return o;
}

Outcome capIteration()
{
    capdb_t *h = opencapdb_r();
    if (!h)
        return fromResult(-1);
    Outcome o;
    int seen = 0;
    errno = 0;
    while (capent *e = getcapent_r(h)) {
        seen += std::strcmp(e->name, seen == 0 ? "carol" : "dave") == 0;
        freecapent_r(e);
    }
    o.error = errno;
    o.right = o.error == 0 && seen == 2;
    closecapdb_r(h);
    return o;
}

Outcome qimTexts()
{
    Outcome o;
    char *level = qim_ilev_get_text(1, 0);
    char *category = level ? qim_cat_get_text(UINT64_C(1) << 3, 0) : nullptr;
    // Above the table's highest level there is no text.
    char *above = category ? qim_ilev_get_text(2, 0) : nullptr;
    const int aboveError = errno;
    o.right = category && !above && aboveError == ENOENT && std::strcmp(level, "High") == 0
              && std::strcmp(category, "Three") == 0;
    o.error = o.right ? 0 : !category ? errno : above ? 0 : aboveError;
    std::free(above);
    std::free(category);
    std::free(level);
    return o;
}

using Step = Outcome (*)();

// More allocations than any step makes: the search stops at the first
// number that is not reached.
// A put of an entry the caller built with malloc() and strdup(), which the
// family's free function releases with its name, then the entry read back:
// the library's entry holds its name in its own block.
Outcome capPutCallerBuilt()
{
    capdb_t *h = opencapdb_r();
    if (!h)
        return fromResult(-1);
    Outcome o;
    auto *e = static_cast<capent *>(std::calloc(1, sizeof(capent)));
    if (e && !(e->name = ::strdup("erin"))) {
        std::free(e);
        e = nullptr;
    }
    if (!e) {
        o.error = ENOMEM;
        closecapdb_r(h);
        return o;
    }
    e->velcor_set = 0x2;
    e->linux_set = 0x400;
    o = fromResult(putcapent_r(h, e));
    freecapent_r(e);
    int seen = 0;
    if (o.right && setcapent_r(h) == 0) {
        errno = 0;
        while (capent *back = getcapent_r(h)) {
            seen += std::strcmp(back->name, "erin") == 0 && back->linux_set == 0x400;
            freecapent_r(back);
        }
        o.error = errno;
        o.right = o.error == 0 && seen == 1;
        endcapent_r(h);
    } else if (o.right) {
        o = fromResult(-1);
    }
    closecapdb_r(h);
    return o;
}

constexpr long mostAllocations = 400;

} // namespace

Q_DECLARE_METATYPE(Step)

class tst_SecurityDbAllocations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failingAllocation_data();
    void failingAllocation();

private:
    bool writeFixtures(bool withLongNames) const
    {
        return m_root->write(macFile, (withLongNames ? macLongNames : QByteArray()) + macFixture)
               && m_root->write(audFile, (withLongNames ? audLongNames : QByteArray()) + audFixture)
               && m_root->write(catFile, catFixture) && m_root->write(capFile, capFixture)
               && m_root->write(ilevFile, ilevFixture);
    }

    std::unique_ptr<TestRoot> m_root;
};

void tst_SecurityDbAllocations::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
}

void tst_SecurityDbAllocations::cleanup()
{
    m_root.reset();
}

void tst_SecurityDbAllocations::failingAllocation_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("withLongNames");
    const struct
    {
        const char *name;
        Step step;
        const char *file;
    } steps[] = {
        {"mac lookup", macLookup, macFile},
        {"mac iteration", macIteration, macFile},
        {"mac lookups after an iteration", macLookupAfterIteration, macFile},
        {"mac put of a new name", macPutNew, macFile},
        {"mac put replacing", macPutReplacing, macFile},
        {"mac remove of a repeated name", macRemoveRepeated, macFile},
        {"aud lookup", audLookup, audFile},
        {"aud groups", audGroups, audFile},
        {"aud put", audPut, audFile},
        {"aud put of a long name", audPutLong, audFile},
    };
    for (const auto &s : steps) {
        QTest::newRow(s.name) << s.step << QString(s.file) << false;
        QTest::addRow("%s, long names first", s.name) << s.step << QString(s.file) << true;
    }
    QTest::newRow("cat put in order") << Step(catPutOrdered) << QString(catFile) << false;
    QTest::newRow("cap iteration") << Step(capIteration) << QString(capFile) << false;
    QTest::newRow("cap put of an entry the caller built") << Step(capPutCallerBuilt) << QString(capFile) << false;
    QTest::newRow("qim texts") << Step(qimTexts) << QString(ilevFile) << false;
}

void tst_SecurityDbAllocations::failingAllocation()
{
    QFETCH(Step, step);
    QFETCH(QString, file);
    QFETCH(bool, withLongNames);
    longNamesFirst = withLongNames;

    // A run without failures gives the bytes a change writes; it also makes
    // whatever the C library sets up once, so that no later run counts it.
    QVERIFY(writeFixtures(withLongNames));
    const QByteArray before = m_root->read(file);
    allocfaults_arm(0);
    const Outcome clean = step();
    const allocfaults_counts cleanCounts = allocfaults_disarm();
    QVERIFY2(clean.right, qPrintable(errnoName(clean.error)));
    QCOMPARE(cleanCounts.live, 0L);
    QVERIFY(cleanCounts.calls > 0);
    const QByteArray changed = m_root->read(file);

    long at = 1;
    for (; at <= mostAllocations; ++at) {
        QVERIFY(writeFixtures(withLongNames));
        allocfaults_arm(at);
        const Outcome o = step();
        const allocfaults_counts counts = allocfaults_disarm();
        const QString where = QStringLiteral("allocation %1 of %2: %3")
                                  .arg(at)
                                  .arg(counts.calls)
                                  .arg(o.right ? QStringLiteral("right") : errnoName(o.error));
        if (!counts.failed) {
            QVERIFY2(o.right, qPrintable(where));
            break;
        }
        QVERIFY2(o.right || o.error == ENOMEM, qPrintable(where));
        QVERIFY2(counts.live == 0, qPrintable(where + QStringLiteral(": %1 blocks left").arg(counts.live)));
        const QByteArray now = m_root->read(file);
        QVERIFY2(now == before || now == changed,
                 qPrintable(where + QStringLiteral(": ") + QString::fromLatin1(now.right(300))));
    }
    QVERIFY2(at <= mostAllocations, "the search never passed the last allocation");
}

QTEST_GUILESS_MAIN(tst_SecurityDbAllocations)
#include "tst_securitydballocations.moc"
