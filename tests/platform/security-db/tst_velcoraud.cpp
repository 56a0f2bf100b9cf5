// The audit database: entries keyed by (kind, name), iteration by kind,
// puts that replace and add, removes.
#include "testroot.h"

#include <velcor/aud.h>

#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

const char audFile[] = "/var/lib/velcor/aud";

// Kinds are interleaved so that a listing by kind has lines to skip and its file order can be
// seen. The name alice occurs as user and as group, which shows that a name alone is not a key.
// Bob's masks have the top bit set, so signed handling would show.
const QByteArray audFixture = "default:root:0x1:0x3\n"
                              "user:alice:0x10:0x0\n"
                              "group:developers:0x7:0x7\n"
                              "user:bob:0xffffffff:0x80000000\n"
                              "group:alice:0x2:0x2\n";

// The kind is printed as its number, which makes user 1, group 2 and default 4 in the expected
// texts. Masks are unpadded hex, so bob reads "1:bob:0xffffffff:0x80000000".
QString entryText(const audent *e)
{
    return QStringLiteral("%1:%2:0x%3:0x%4")
        .arg(e->kind)
        .arg(e->name)
        .arg(e->success_mask, 0, 16)
        .arg(e->failure_mask, 0, 16);
}

// The entries of kind through h, or the failing call's result.
QString listWith(auddb_t *h, int kind)
{
    const int set = setaudent_r(h, kind);
    if (set != 0)
        return resultText(set, errno);
    QStringList items;
    // A null ends the loop both at the end of the entries and on an error, so errno decides
    // afterwards which it was. Each entry belongs to the caller and is freed once its text is
    // built.
    while (audent *e = getaudent_r(h)) {
        items << entryText(e);
        freeaudent_r(e);
    }
    if (errno != 0)
        items << nullText(errno);
    // This ends the iteration but leaves the handle open for its owner, so the same handle can be
    // listed again after other calls.
    endaudent_r(h);
    return items.join(' ');
}

QString list(int kind)
{
    auddb_t *h = openauddb_r();
    const QString items = listWith(h, kind);
    closeauddb_r(h);
    return items;
}

QString get(int kind, const char *name)
{
    auddb_t *h = openauddb_r();
    audent *e = getaudtype_r(h, kind, name);
    // errno is copied at once because closing the handle may overwrite it.
    const int error = errno;
    closeauddb_r(h);
    if (!e)
        return nullText(error);
    // The entry is read and freed after its handle is closed, so it must not depend on the
    // handle's memory.
    const QString text = entryText(e);
    freeaudent_r(e);
    return text;
}

// Built the way the audit plug-in builds it: on the stack, strdup'ed name.
QString put(int kind, const char *name, uint32_t success, uint32_t failure)
{
    auddb_t *h = openauddb_r();
    audent e = {};
    e.kind = kind;
    // The expected file texts hold just kind, name and two masks, so this nonzero value must not
    // show up in what is written.
    e.reserved = 0x5a5a;
    e.name = ::strdup(name);
    e.success_mask = success;
    e.failure_mask = failure;
    const int result = putaudent_r(h, &e);
    // Both free and the close below may change errno, so it is saved before them.
    const int error = errno;
    std::free(e.name);
    closeauddb_r(h);
    // The lookup opens a handle of its own, so the second half shows what was stored, not what the
    // closed handle had in memory. Replacing alice gives "0 | 1:alice:0x80000001:0x2".
    return resultText(result, error) + " | " + get(kind, name);
}

QString rm(int kind, const char *name)
{
    auddb_t *h = openauddb_r();
    const int result = rmaudtype_r(h, kind, name);
    const int error = errno;
    closeauddb_r(h);
    return resultText(result, error) + " | " + get(kind, name);
}

} // namespace

class tst_VelcorAud : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aud_data();
    void aud();
    void iterationWithoutSetGivesEveryKind();
    void oneKindAmongOthers_data();
    void oneKindAmongOthers();

private:
    // Qt Test runs init and cleanup around each data row, so every row starts from the untouched
    // fixture and no put or remove reaches the next.
    std::unique_ptr<TestRoot> m_root;
};

void tst_VelcorAud::init()
{
    m_root = std::make_unique<TestRoot>();
    QVERIFY(m_root->isValid());
    QVERIFY(m_root->write(audFile, audFixture));
}

void tst_VelcorAud::cleanup()
{
    m_root.reset();
}

void tst_VelcorAud::aud_data()
{
    // Rows that change the database give the whole expected file as their last value; lookups,
    // listings and refused changes give an empty array.
    addContractColumns();
    QTest::newRow("users only, file order")
        << Probe([] { return list(AUD_KIND_USER); }) << "1:alice:0x10:0x0 1:bob:0xffffffff:0x80000000" << QByteArray();
    QTest::newRow("groups only") << Probe([] { return list(AUD_KIND_GROUP); }) << "2:developers:0x7:0x7 2:alice:0x2:0x2"
                                 << QByteArray();
    QTest::newRow("default only") << Probe([] { return list(AUD_KIND_DEFAULT); }) << "4:root:0x1:0x3" << QByteArray();
    // 3 is the user and group values 1 and 2 combined; it is refused, so kinds cannot be joined
    // like flags.
    QTest::newRow("unknown kind") << Probe([] { return list(3); }) << "-1 EINVAL" << QByteArray();
    QTest::newRow("found") << Probe([] { return get(AUD_KIND_GROUP, "alice"); }) << "2:alice:0x2:0x2" << QByteArray();
    QTest::newRow("same name, other kind")
        << Probe([] { return get(AUD_KIND_USER, "developers"); }) << "null ENOENT" << QByteArray();
    QTest::newRow("default is named root")
        << Probe([] { return get(AUD_KIND_DEFAULT, "root"); }) << "4:root:0x1:0x3" << QByteArray();
    QTest::newRow("put replaces in place")
        << Probe([] { return put(AUD_KIND_USER, "alice", 0x80000001u, 0x2); }) << "0 | 1:alice:0x80000001:0x2"
        << QByteArray("default:root:0x1:0x3\nuser:alice:0x80000001:0x2\ngroup:developers:0x7:0x7\n"
                      "user:bob:0xffffffff:0x80000000\ngroup:alice:0x2:0x2\n");
    QTest::newRow("put new entry is appended")
        << Probe([] { return put(AUD_KIND_USER, "developers", 0, 1); }) << "0 | 1:developers:0x0:0x1"
        << QByteArray(audFixture + "user:developers:0x0:0x1\n");
    // The user alice must survive, as the remove matches kind and name together.
    QTest::newRow("remove") << Probe([] { return rm(AUD_KIND_GROUP, "alice"); }) << "0 | null ENOENT"
                            << QByteArray("default:root:0x1:0x3\nuser:alice:0x10:0x0\ngroup:developers:0x7:0x7\n"
                                          "user:bob:0xffffffff:0x80000000\n");
    QTest::newRow("remove missing") << Probe([] { return rm(AUD_KIND_GROUP, "bob"); }) << "-1 ENOENT | null ENOENT"
                                    << QByteArray();
    // The put reports EINVAL for the kind, while the lookup that follows reports the same kind as
    // merely not found.
    QTest::newRow("put unknown kind") << Probe([] { return put(3, "carol", 1, 1); }) << "-1 EINVAL | null ENOENT"
                                      << QByteArray();
}

void tst_VelcorAud::aud()
{
    runContractRow(*m_root, audFile);
}

void tst_VelcorAud::iterationWithoutSetGivesEveryKind()
{
    auddb_t *h = openauddb_r();
    QVERIFY(h);
    int count = 0;
    while (audent *e = getaudent_r(h)) {
        ++count;
        freeaudent_r(e);
    }
    // errno must be checked before the close, to prove that the loop stopped at the end and not on
    // an error.
    QCOMPARE(errno, 0);
    closeauddb_r(h);
    QCOMPARE(count, 5);
}

void tst_VelcorAud::oneKindAmongOthers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("entries");
    QTest::newRow("users") << int(AUD_KIND_USER) << "1:developers:0x3:0x3 1:zed:0x1:0x1";
    // Of the two group lines for developers the first wins, so 0x9 never appears. The first line
    // for z lacks a mask and is skipped, which lets the later complete line count.
    QTest::newRow("groups") << int(AUD_KIND_GROUP) << "2:developers:0x7:0x7 2:z:0x5:0x5";
    QTest::newRow("default") << int(AUD_KIND_DEFAULT) << "4:root:0x1:0x3";
}

// A handle that holds its file as read lists one kind from that kind's lines
// alone; one that has parsed or changed its table lists from the table. Both
// give the same entries, whatever the other lines hold: the same names in
// other kinds, damaged and repeated lines, words that only begin alike.
void tst_VelcorAud::oneKindAmongOthers()
{
    QFETCH(int, kind);
    QFETCH(QString, entries);
    // Replaces the fixture from init. The last line has no newline and repeats the default entry,
    // whose first line must still win.
    QVERIFY(m_root->write(audFile, "group:developers:0x7:0x7\n"
                                   "groupie:developers:0x1:0x1\n"
                                   "user:developers:0x3:0x3\n"
                                   "group:z:0x5\n"
                                   "# group:y:0x1:0x1\n"
                                   "group::0x1:0x1\n"
                                   "default:root:0x1:0x3\n"
                                   "group:developers:0x9:0x9\n"
                                   "users:zed:0x2:0x2\n"
                                   "group:z:0x5:0x5\n"
                                   "user:zed:0x1:0x1\n"
                                   "default:root:0x2:0x2"));
    QCOMPARE(list(kind), entries);

    // A remove that finds nothing leaves the handle with the whole table.
    auddb_t *h = openauddb_r();
    QVERIFY(h);
    const int removed = rmaudtype_r(h, AUD_KIND_USER, "nobody");
    QCOMPARE(resultText(removed, errno), QStringLiteral("-1 ENOENT"));
    QCOMPARE(listWith(h, kind), entries);
    closeauddb_r(h);

    // A lookup leaves the handle with the lines up to its entry parsed.
    h = openauddb_r();
    QVERIFY(h);
    // This entry is the file's third line, so nine more lines follow it, and the listing must
    // still find the matches among them.
    audent *e = getaudtype_r(h, AUD_KIND_USER, "developers");
    QVERIFY(e);
    freeaudent_r(e);
    QCOMPARE(listWith(h, kind), entries);

    // After its own change the handle lists what it wrote.
    audent added = {};
    added.kind = kind;
    // The name is a string literal, so the call must neither write to it nor free it.
    added.name = const_cast<char *>("zz");
    added.success_mask = 0x8;
    added.failure_mask = 0x8;
    QCOMPARE(putaudent_r(h, &added), 0);
    // The new entry comes last in its kind: for groups the list ends "2:z:0x5:0x5 2:zz:0x8:0x8".
    QCOMPARE(listWith(h, kind), entries + QStringLiteral(" %1:zz:0x8:0x8").arg(kind));
    closeauddb_r(h);
}

QTEST_GUILESS_MAIN(tst_VelcorAud)
#include "tst_velcoraud.moc"
