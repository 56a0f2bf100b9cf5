// Label texts: category and level names from the label database, integrity
// level texts and the highest integrity level from the integrity table.
#include "testroot.h"

#include <velcor/qim.h>

#include <QtTest>

#include <cerrno>
#include <cstdlib>

namespace {

const char catFile[] = "/var/lib/velcor/cat";
const char levFile[] = "/var/lib/velcor/lev";
const char ilevFile[] = "/var/lib/velcor/ilev";

// "null <errno>" or the text; frees the text.
QString take(char *text)
{
    // Saved before anything else runs, since later calls may change errno.
    const int error = errno;
    if (!text)
        return nullText(error);
    const QString result = QString::fromLocal8Bit(text);
    std::free(text);
    return result;
}

} // namespace

// QtTest runs init() and cleanup() around each data row, so an integrity table written by one row
// is gone before the next and "no table" really means no file.
class tst_Qim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void maxIlevel_data();
    void maxIlevel();

private:
    std::unique_ptr<TestRoot> m_root;
};

void tst_Qim::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
    // The number before the colon is a bit position in the 64-bit category mask, so 63 is the
    // highest one possible.
    QVERIFY(m_root->write(catFile, "0:Zero\n3:Three\n63:Top\n"));
    QVERIFY(m_root->write(levFile, "0:Unclassified\n2:Secret\n"));
}

void tst_Qim::cleanup()
{
    m_root.reset();
}

void tst_Qim::texts_data()
{
    QTest::addColumn<QByteArray>("ilevTable"); // null: no table file
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("expected");

    // A default-constructed array is null, which texts() takes as "write no table"; an empty
    // literal would not be null.
    const QByteArray none;
    const QByteArray table = "max:3\n2:Medium\n";
    QTest::newRow("category by its bit") << none << Probe([] { return take(qim_cat_get_text(1u << 3, 0)); }) << "Three";
    // The 64-bit constant is needed because shifting a 32-bit 1u by 63 is undefined.
    QTest::newRow("category of bit 63") << none << Probe([] { return take(qim_cat_get_text(UINT64_C(1) << 63, 0)); })
                                        << "Top";
    // Bit 4 is a valid single category without a line, hence ENOENT; a mask that is not exactly
    // one bit gives EINVAL in the rows below.
    QTest::newRow("unknown category") << none << Probe([] { return take(qim_cat_get_text(1u << 4, 0)); })
                                      << "null ENOENT";
    QTest::newRow("no bit") << none << Probe([] { return take(qim_cat_get_text(0, 0)); }) << "null EINVAL";
    // 0x9 is bits 0 and 3, both named in the file, so the failure comes from the number of bits
    // and not from a missing name.
    QTest::newRow("two bits") << none << Probe([] { return take(qim_cat_get_text(0x9, 0)); }) << "null EINVAL";
    QTest::newRow("level") << none << Probe([] { return take(qim_lev_get_text(2, 0)); }) << "Secret";
    QTest::newRow("unknown level") << none << Probe([] { return take(qim_lev_get_text(1, 0)); }) << "null ENOENT";
    // With no table the highest level is 63, and a level up to it reads as its own number; 64 is
    // the first one refused.
    QTest::newRow("integrity level without table")
        << none << Probe([] { return take(qim_ilev_get_text(63, 0)); }) << "63";
    QTest::newRow("integrity level above default highest")
        << none << Probe([] { return take(qim_ilev_get_text(64, 0)); }) << "null ENOENT";
    QTest::newRow("negative integrity level")
        << none << Probe([] { return take(qim_ilev_get_text(-1, 0)); }) << "null ENOENT";
    // The table names level 2 and sets the highest to 3: 2 gives its name, 0 and 3 give their
    // numbers, and 4 has no text.
    QTest::newRow("named integrity level") << table << Probe([] { return take(qim_ilev_get_text(2, 0)); }) << "Medium";
    QTest::newRow("unnamed integrity level is its number")
        << table << Probe([] { return take(qim_ilev_get_text(0, 0)); }) << "0";
    QTest::newRow("highest integrity level") << table << Probe([] { return take(qim_ilev_get_text(3, 0)); }) << "3";
    QTest::newRow("above the table's highest")
        << table << Probe([] { return take(qim_ilev_get_text(4, 0)); }) << "null ENOENT";
}

void tst_Qim::texts()
{
    QFETCH(QByteArray, ilevTable);
    QFETCH(Probe, probe);
    QFETCH(QString, expected);
    // The table has to be in place before the probe runs, because the probe makes the library
    // call.
    if (!ilevTable.isNull())
        QVERIFY(m_root->write(ilevFile, ilevTable));
    QCOMPARE(probe(), expected);
}

void tst_Qim::maxIlevel_data()
{
    QTest::addColumn<QByteArray>("ilevTable");
    QTest::addColumn<int>("expected");
    QTest::newRow("no table") << QByteArray() << 63;
    QTest::newRow("table without max") << QByteArray("0:Low\n") << 63;
    QTest::newRow("max set") << QByteArray("# highest level\nmax:3\n") << 3;
    QTest::newRow("max zero") << QByteArray("max:0\n") << 0;
    QTest::newRow("highest max") << QByteArray("max:255\n") << 255;
    // 255 is the largest value taken. 256 is ignored rather than cut down to 255, so the default
    // 63 applies.
    QTest::newRow("max 256 is skipped") << QByteArray("max:256\n") << 63;
    QTest::newRow("damaged max is skipped") << QByteArray("max:300\nmax:x\n") << 63;
    // A later max line does not override an earlier good one: 5 stays although 7 follows.
    QTest::newRow("first max wins") << QByteArray("max:5\nmax:7\n") << 5;
}

void tst_Qim::maxIlevel()
{
    QFETCH(QByteArray, ilevTable);
    QFETCH(int, expected);
    if (!ilevTable.isNull())
        QVERIFY(m_root->write(ilevFile, ilevTable));
    QCOMPARE(qim_get_max_ilev(), expected);
}

QTEST_GUILESS_MAIN(tst_Qim)
#include "tst_qim.moc"
