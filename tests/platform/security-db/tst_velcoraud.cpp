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

const QByteArray audFixture =
    "default:root:0x1:0x3\n"
    "user:alice:0x10:0x0\n"
    "group:developers:0x7:0x7\n"
    "user:bob:0xffffffff:0x80000000\n"
    "group:alice:0x2:0x2\n";

QString entryText(const audent *e)
{
    return QStringLiteral("%1:%2:0x%3:0x%4").arg(e->kind).arg(e->name)
        .arg(e->success_mask, 0, 16).arg(e->failure_mask, 0, 16);
}

QString list(int kind)
{
    auddb_t *h = openauddb_r();
    const int set = setaudent_r(h, kind);
    if (set != 0) {
        const int error = errno;
        closeauddb_r(h);
        return resultText(set, error);
    }
    QStringList items;
    while (audent *e = getaudent_r(h)) {
        items << entryText(e);
        freeaudent_r(e);
    }
    endaudent_r(h);
    closeauddb_r(h);
    return items.join(' ');
}

QString get(int kind, const char *name)
{
    auddb_t *h = openauddb_r();
    audent *e = getaudtype_r(h, kind, name);
    const int error = errno;
    closeauddb_r(h);
    if (!e)
        return nullText(error);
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
    e.reserved = 0x5a5a;
    e.name = ::strdup(name);
    e.success_mask = success;
    e.failure_mask = failure;
    const int result = putaudent_r(h, &e);
    const int error = errno;
    std::free(e.name);
    closeauddb_r(h);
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

private:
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
    addContractColumns();
    QTest::newRow("users only, file order")
        << Probe([] { return list(AUD_KIND_USER); }) << "1:alice:0x10:0x0 1:bob:0xffffffff:0x80000000"
        << QByteArray();
    QTest::newRow("groups only")
        << Probe([] { return list(AUD_KIND_GROUP); }) << "2:developers:0x7:0x7 2:alice:0x2:0x2"
        << QByteArray();
    QTest::newRow("default only") << Probe([] { return list(AUD_KIND_DEFAULT); }) << "4:root:0x1:0x3"
                                  << QByteArray();
    QTest::newRow("unknown kind") << Probe([] { return list(3); }) << "-1 EINVAL" << QByteArray();
    QTest::newRow("found") << Probe([] { return get(AUD_KIND_GROUP, "alice"); }) << "2:alice:0x2:0x2"
                           << QByteArray();
    QTest::newRow("same name, other kind")
        << Probe([] { return get(AUD_KIND_USER, "developers"); }) << "null ENOENT" << QByteArray();
    QTest::newRow("default is named root")
        << Probe([] { return get(AUD_KIND_DEFAULT, "root"); }) << "4:root:0x1:0x3" << QByteArray();
    QTest::newRow("put replaces in place")
        << Probe([] { return put(AUD_KIND_USER, "alice", 0x80000001u, 0x2); })
        << "0 | 1:alice:0x80000001:0x2"
        << QByteArray("default:root:0x1:0x3\nuser:alice:0x80000001:0x2\ngroup:developers:0x7:0x7\n"
                      "user:bob:0xffffffff:0x80000000\ngroup:alice:0x2:0x2\n");
    QTest::newRow("put new entry is appended")
        << Probe([] { return put(AUD_KIND_USER, "developers", 0, 1); }) << "0 | 1:developers:0x0:0x1"
        << QByteArray(audFixture + "user:developers:0x0:0x1\n");
    QTest::newRow("remove")
        << Probe([] { return rm(AUD_KIND_GROUP, "alice"); }) << "0 | null ENOENT"
        << QByteArray("default:root:0x1:0x3\nuser:alice:0x10:0x0\ngroup:developers:0x7:0x7\n"
                      "user:bob:0xffffffff:0x80000000\n");
    QTest::newRow("remove missing")
        << Probe([] { return rm(AUD_KIND_GROUP, "bob"); }) << "-1 ENOENT | null ENOENT" << QByteArray();
    QTest::newRow("put unknown kind")
        << Probe([] { return put(3, "carol", 1, 1); }) << "-1 EINVAL | null ENOENT" << QByteArray();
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
    QCOMPARE(errno, 0);
    closeauddb_r(h);
    QCOMPARE(count, 5);
}

QTEST_GUILESS_MAIN(tst_VelcorAud)
#include "tst_velcoraud.moc"
