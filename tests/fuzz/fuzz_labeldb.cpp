// The label database's record parser and rewrite: any file contents are
// read without harm, a put stores its entry so that the next reader finds
// it, and every line the put does not replace keeps its bytes and its order.
// The first input byte picks the family (cat or mac) and the entry put; the
// rest is the file.

#include "fuzzroot.h"

#include <velcor/mic.h>

#include <QByteArrayList>
#include <QRegularExpression>

#include <cstdint>
#include <cstring>

namespace {

// Whether every line of before except those the put may replace (those
// of the entry's key) stands in after, in the same order.
bool keptInOrder(const QByteArray &before, const QByteArray &after, const QRegularExpression &replaced)
{
    QByteArrayList old = before.split('\n');
    if (!old.isEmpty() && old.last().isEmpty())
        old.removeLast();
    const QByteArrayList now = after.split('\n');
    int at = 0;
    for (const QByteArray &line : qAsConst(old)) {
        if (replaced.match(QString::fromLatin1(line)).hasMatch())
            continue;
        while (at < now.size() && now.at(at) != line)
            ++at;
        if (at == now.size())
            return false;
        ++at;
    }
    return true;
}

void fuzzCategories(std::uint8_t selector, const QByteArray &file, const QByteArray &input)
{
    FuzzRoot::write(QStringLiteral("/var/lib/velcor/cat"), file);
    catdb_t *db = opencatdb_r();
    if (!db)
        return;
    if (setcatent_r(db) == 0) {
        while (catent *entry = getcatent_r(db)) {
            if (!entry->name || __builtin_popcountll(entry->mask) != 1)
                FuzzRoot::fail("an iterated category has no name or not one bit", input);
            freecatent_r(entry);
        }
        endcatent_r(db);
    }
    const unsigned bit = selector % 64;
    char name[] = "Fuzzed";
    catent put{name, std::uint64_t(1) << bit};
    const int result = putcatent_r(db, &put);
    closecatdb_r(db);
    if (result != 0)
        return;
    const QByteArray after = FuzzRoot::read(QStringLiteral("/var/lib/velcor/cat"));
    if (!after.isEmpty() && !after.endsWith('\n'))
        FuzzRoot::fail("a rewritten file does not end its last line", input);
    // A bit may be written with leading zeros ("03:Name" is bit 3).
    if (!keptInOrder(file, after, QRegularExpression(QStringLiteral("^0*%1:").arg(bit))))
        FuzzRoot::fail("a line the put did not replace was changed, lost or moved", input);
    catdb_t *again = opencatdb_r();
    bool found = false;
    if (again && setcatent_r(again) == 0) {
        while (catent *entry = getcatent_r(again)) {
            found = found || (entry->mask == put.mask && std::strcmp(entry->name, name) == 0);
            freecatent_r(entry);
        }
        endcatent_r(again);
    }
    closecatdb_r(again);
    if (!found)
        FuzzRoot::fail("the entry put is not read back", input);
}

void fuzzLabels(std::uint8_t selector, const QByteArray &file, const QByteArray &input)
{
    FuzzRoot::write(QStringLiteral("/var/lib/velcor/mac"), file);
    macdb_t *db = openmacdb_r();
    if (!db)
        return;
    if (setmacent_r(db) == 0) {
        while (macent *entry = getmacent_r(db)) {
            if (!entry->name || !*entry->name || std::strchr(entry->name, ':'))
                FuzzRoot::fail("an iterated label has a name the format cannot hold", input);
            freemacent_r(entry);
        }
        endmacent_r(db);
    }
    char name[] = "fuzzer";
    macent put;
    std::memset(&put, 0, sizeof put);
    put.name = name;
    put.min.level = selector;
    put.max.level = std::uint8_t(selector + 1);
    put.max.categories = selector;
    const int result = putmacent_r(db, &put);
    closemacdb_r(db);
    if (result == -1)
        return;
    const QByteArray after = FuzzRoot::read(QStringLiteral("/var/lib/velcor/mac"));
    if (!keptInOrder(file, after, QRegularExpression(QStringLiteral("^fuzzer:"))))
        FuzzRoot::fail("a label line the put did not replace was changed, lost or moved", input);
    macdb_t *again = openmacdb_r();
    macent *stored = again ? getmacnam_r(again, name) : nullptr;
    const bool same = stored && stored->min.level == put.min.level && stored->max.level == put.max.level
                      && stored->max.categories == put.max.categories;
    if (stored)
        freemacent_r(stored);
    closemacdb_r(again);
    if (!same)
        FuzzRoot::fail("the label put is not read back", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzRoot::path();
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QByteArray file = input.mid(1);
    if (data[0] & 0x80)
        fuzzLabels(data[0] & 0x7f, file, input);
    else
        fuzzCategories(data[0], file, input);
    return 0;
}
