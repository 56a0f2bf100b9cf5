// The capability database: one entry per user, iteration in file order,
// puts that replace and add, removes.
#include "testroot.h"

#include <velcor/cap.h>

#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char capFile[] = "/var/lib/velcor/cap";

// Alice has all 32 and all 64 bits set, so a mask cut short or read as signed would change the
// listing.
const QByteArray capFixture = "carol:0x1:0x3000\nalice:0xffffffff:0xffffffffffffffff\n";

QString list()
{
    capdb_t *h = opencapdb_r();
    // The null test comes first, so a failed open never reaches setcapent_r.
    if (!h || setcapent_r(h) != 0)
        return QStringLiteral("cannot list");
    QStringList items;
    while (capent *e = getcapent_r(h)) {
        items << QStringLiteral("%1:v0x%2:l0x%3:r%4")
                     .arg(e->name)
                     .arg(e->velcor_set, 0, 16)
                     .arg(e->linux_set, 0, 16)
                     .arg(e->reserved);
        // The text above already holds its own copy of the name, so the entry can go.
        freecapent_r(e);
    }
    endcapent_r(h);
    closecapdb_r(h);
    return items.join(' ');
}

// Built the way the capabilities plug-in builds it: zero-filled storage of
// its own, strdup'ed name freed right after the call.
QString put(const char *name, uint32_t velcor, uint64_t linuxSet)
{
    capdb_t *h = opencapdb_r();
    // Zero filling also sets reserved, which the listing prints and the rows expect as r0.
    capent e = {};
    e.name = ::strdup(name);
    e.velcor_set = velcor;
    e.linux_set = linuxSet;
    const int result = putcapent_r(h, &e);
    // Saved before the free, the close and the new listing, each of which may change errno.
    const int error = errno;
    std::free(e.name);
    closecapdb_r(h);
    // Listing everything through a second handle shows the stored result and also that the other
    // users' entries and their order were left alone.
    return resultText(result, error) + " | " + list();
}

QString rm(const char *name)
{
    capdb_t *h = opencapdb_r();
    const int result = rmcapnam_r(h, name);
    const int error = errno;
    closecapdb_r(h);
    return resultText(result, error) + " | " + list();
}

} // namespace

class tst_VelcorCap : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void cap_data();
    void cap();

private:
    // Rebuilt for each data row, so one row's changes are not seen by the next.
    std::unique_ptr<TestRoot> m_root;
};

void tst_VelcorCap::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->write(capFile, capFixture));
}

void tst_VelcorCap::cleanup()
{
    m_root.reset();
}

void tst_VelcorCap::cap_data()
{
    addContractColumns();
    QTest::newRow("iteration in file order, full widths")
        << Probe(list) << "carol:v0x1:l0x3000:r0 alice:v0xffffffff:l0xffffffffffffffff:r0" << QByteArray();
    // Bit 40 prints as 0x10000000000 and does not fit in 32 bits, so the row fails if linux_set is
    // narrowed on the way to the file or back. Carol must also keep the first place.
    QTest::newRow("put replaces in place")
        << Probe([] { return put("carol", 0x2, UINT64_C(1) << 40); })
        << "0 | carol:v0x2:l0x10000000000:r0 alice:v0xffffffff:l0xffffffffffffffff:r0"
        << QByteArray("carol:0x2:0x10000000000\nalice:0xffffffff:0xffffffffffffffff\n");
    // Two empty sets still make an entry: bob is stored as 0x0:0x0 and listed, not treated as
    // absent.
    QTest::newRow("put new user is appended")
        << Probe([] { return put("bob", 0, 0); })
        << "0 | carol:v0x1:l0x3000:r0 alice:v0xffffffff:l0xffffffffffffffff:r0 bob:v0x0:l0x0:r0"
        << QByteArray(capFixture + "bob:0x0:0x0\n");
    QTest::newRow("remove") << Probe([] { return rm("carol"); }) << "0 | alice:v0xffffffff:l0xffffffffffffffff:r0"
                            << QByteArray("alice:0xffffffff:0xffffffffffffffff\n");
    // A failed remove must leave both entries listed as before.
    QTest::newRow("remove missing") << Probe([] { return rm("bob"); })
                                    << "-1 ENOENT | carol:v0x1:l0x3000:r0 alice:v0xffffffff:l0xffffffffffffffff:r0"
                                    << QByteArray();
}

void tst_VelcorCap::cap()
{
    runContractRow(*m_root, capFile);
}

QTEST_GUILESS_MAIN(tst_VelcorCap)
#include "tst_velcorcap.moc"
