/*
 * Runs the clean-memory read and update tasks against a throw-away root and compares what they
 * report and what they leave on disk. Tables of fstab and swap wiper lines go through runRead(),
 * which copies the task's result out. Hand-made rows go through runUpdate(), after which the
 * recorded program calls and the file's bytes are checked. Two tests hold the quick fstab line
 * matcher to the regular expression, with no root at all. The links, files and program of a case
 * must be in place before its task runs. The last test chains read, edit and update with the real
 * control program.
 */
#include "cleanmemoryelementdata.h"
#include "devicerecord.h"
#include "fstablinematcher.h"
#include "localpolicycleanmemoryreadtask.h"
#include "localpolicycleanmemoryupdatetask.h"
#include "memorytestroot.h"
#include "regexphandler.h"
#include "swapdevicetreenode.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include <signal.h>
#include <unistd.h>

#include <memory>

namespace {

const QString fstab = QStringLiteral("/etc/fstab");
const QString swapwiper = QStringLiteral("/etc/velcor/swap_wiper.conf");
// Tests that expect no write compare against this exact text. Cases that must show a refusal or
// failure ask for ENABLED=Y, so an early write would be seen as a difference from the N here.
const QByteArray swapwiperText = "# wiper\nENABLED=N\nIGNORE=\"/dev/sda5\"\n";

// The links of the read fixture; two labels share the part before their dot.
// A name that starts with a byte order mark and one that is no UTF-8 are
// known by their decoded names; a folder is no link.
bool linkDisks(const MemoryTestRoot &root)
{
    // The first link() call has to come before ::symlink(), which makes no folders. Byte 0xff goes
    // through the plain system call because it is no UTF-8 and a QString cannot carry it as such.
    // The name "data" stands in by-label and in by-partlabel with different targets (sdc9 and
    // sdk3), so a lookup in the wrong folder shows up as a wrong device.
    return root.link(QStringLiteral("/dev/disk/by-label"), {{"data.2", "../../sdb2"},
                                                            {"data", "../../sdc9"},
                                                            {"backup.1", "../../sdd1"},
                                                            {"backup.2", "../../sdd2"},
                                                            {"swap.old", "../../sde2"},
                                                            {"home", "../../sda3"},
                                                            {QStringLiteral("\uFEFFbom"), "../../sdg1"}})
           && ::symlink("../../sdh1", QFile::encodeName(root.file("/dev/disk/by-label/")) + "caf\xff") == 0
           && root.write(QStringLiteral("/dev/disk/by-label/folder/inside"), "")
           && root.link(QStringLiteral("/dev/disk/by-uuid"), {{"0a1b", "../../sda2"}, {"77-88", "../../sda6"}})
           // udev writes a blank of a label as "\x20".
           && root.link(QStringLiteral("/dev/disk/by-label"), {{"my\\x20disk", "../../sdj1"}})
           && root.link(QStringLiteral("/dev/disk/by-partuuid"), {{"5a6b-01", "../../sdk1"}})
           && root.link(QStringLiteral("/dev/disk/by-partlabel"), {{"swp", "../../sdk2"}, {"data", "../../sdk3"}});
}

// Turns a record into one line of text, so a whole list can be compared at once and a mismatch
// prints readable rows. In the fifth place 0 means no option, 1 secdel and 2 secdelrnd;
// "/dev/sdb1|/dev/sdb1|/srv|xfs|2|1" is a random clean with one pass count.
QString describe(const DeviceRecord *record)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(record->fsSpec, record->device, record->mountPoint, record->fsType)
        .arg(record->cleanType)
        .arg(record->cleanCount);
}

// Holds copies of what the tests look at, because the task is a local of runRead() and is gone
// when that returns.
struct ReadResult
{
    int status = 0;
    QString message;
    QStringList records;
    QStringList swapNodes;
    bool swapCleanupEnabled = false;
    QStringList ignored;
    // No list has a negative size, so -1 left here shows that the task gave no
    // CleanMemoryElementData.
    int fstabSwapsLeft = -1;
};

// Calls run() directly instead of handing the task to a thread, so the status, message and data
// can be read on the next lines. The files must be in the root before the call.
ReadResult runRead()
{
    LocalPolicyCleanMemoryReadTask task(nullptr);
    task.run();
    ReadResult result;
    result.status = task.status();
    result.message = task.message();
    // The cast gives null for missing data and for data of another type. The status and message
    // are already copied then, so a failed read can still be judged by them.
    const auto *data = dynamic_cast<const CleanMemoryElementData *>(task.data());
    if (!data)
        return result;
    for (const DeviceRecord *record : data->records)
        result.records << describe(record);
    for (const SwapDeviceTreeNode *node : data->swapNodes)
        result.swapNodes << node->device();
    result.swapCleanupEnabled = data->swapCleanupEnabled;
    // The names come from a set, whose order is not fixed, so they are sorted before a test
    // compares them with a list.
    result.ignored = CleanMemoryElementData::sorted(data->ignoredSwaps);
    result.fstabSwapsLeft = data->fstabSwaps.size();
    return result;
}

// Makes a row as if the user had just edited it. The device is a plain copy of the first field,
// with no link looked up, and the type is ext4 even where a test's fstab line says xfs. The change
// mark is set because the update passes over rows without it; a test that wants such a row clears
// the mark itself.
DeviceRecord *record(const QString &fsSpec, const QString &mountPoint, int cleanType, int cleanCount)
{
    auto *row = new DeviceRecord;
    row->fsSpec = fsSpec;
    row->device = fsSpec;
    row->mountPoint = mountPoint;
    row->fsType = QStringLiteral("ext4");
    row->cleanType = cleanType;
    row->cleanCount = cleanCount;
    row->setChanged(true);
    return row;
}

struct UpdateResult
{
    int status = 0;
    QString message;
};

// The task gets a pointer to the caller's data, which therefore has to stay alive until run()
// returns. The wait limit must be set before run(). The default of 30 seconds leaves a slow
// machine room, while the test of the hanging program passes 500 ms.
UpdateResult runUpdate(const CleanMemoryElementData &data, int waitMs = 30000)
{
    LocalPolicyCleanMemoryUpdateTask task(nullptr, &data);
    task.setProgramWaitMs(waitMs);
    task.run();
    return {task.status(), task.message()};
}

} // namespace

// Qt Test runs the slots in the order declared here and calls a test once for each row of the slot
// that has its name plus "_data". The class has no fields, and a test that works on files makes a
// MemoryTestRoot of its own, so a test can also be run alone.
class tst_CleanMemoryTasks : public QObject
{
    Q_OBJECT
private slots:
    void fstabLine_data();
    void fstabLine();
    void quickLineTest_data();
    void quickLineTest();
    void quickLineAgreesWithThePattern();
    void linkTargets_data();
    void linkTargets();
    void missingLinksAndFolders();
    void unreadableFiles_data();
    void unreadableFiles();
    void swapwiperRead_data();
    void swapwiperRead();
    void swapwiperRewrite_data();
    void swapwiperRewrite();
    void wrongData();
    void updateRunsTheProgramInOrder();
    void updateWithoutChangedRows();
    void failedRunStopsTheUpdate_data();
    void failedRunStopsTheUpdate();
    void refusedBeforeAnythingRuns_data();
    void refusedBeforeAnythingRuns();
    void unchangedSwapwiperIsNotTouched();
    void sharedMountPointIsMarked();
    void fstabAsSpelledReachesTheProgram_data();
    void fstabAsSpelledReachesTheProgram();
};

void tst_CleanMemoryTasks::fstabLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("row"); // fsSpec|device|mount|type|clean|count, empty for none
    QTest::addColumn<QStringList>("swapNodes");

    // The value after "UUID=" is looked up in by-uuid, where 0a1b links to ../../sda2. Taken from
    // /dev/disk/by-uuid that is /dev/sda2. The first field itself stays as written, and "secdel=2"
    // gives type 1 with count 2.
    QTest::newRow("UUID with count") << QByteArray("UUID=0a1b /data ext4 defaults,secdel=2 0 2")
                                     << "UUID=0a1b|/dev/sda2|/data|ext4|1|2" << QStringList();
    // secdelrnd stands before secdel=5, so it decides the type (2). It has no number, so the count
    // is 1, and the 5 of the later option is not taken over.
    QTest::newRow("first matching option wins") << QByteArray("/dev/sdb1 /srv xfs noatime,secdelrnd,secdel=5 0 0")
                                                << "/dev/sdb1|/dev/sdb1|/srv|xfs|2|1" << QStringList();
    // The option is found inside a longer word, too: after "no" comes secdelrnd, then the digit 9
    // without "=", and the "x" ends the number. The result is type 2 with count 9.
    QTest::newRow("inside a longer word, count without =")
        << QByteArray("/dev/sdb1 /srv ext2 nosecdelrnd9x 0 0") << "/dev/sdb1|/dev/sdb1|/srv|ext2|2|9" << QStringList();
    QTest::newRow("alone") << QByteArray("/dev/x /x ext3 secdel 0 0") << "/dev/x|/dev/x|/x|ext3|1|1" << QStringList();
    QTest::newRow("count 0 reads 1") << QByteArray("/dev/x /x ext4 secdel=0") << "/dev/x|/dev/x|/x|ext4|1|1"
                                     << QStringList();
    // 99999999999 does not fit a 32-bit int. Such a count falls back to 1, as a count of 0 does,
    // and the row is kept.
    QTest::newRow("count too large reads 1")
        << QByteArray("/dev/x /x ext4 secdelrnd=99999999999") << "/dev/x|/dev/x|/x|ext4|2|1" << QStringList();
    QTest::newRow("auto, count with =") << QByteArray("\t/dev/x  /x  auto  secdelrnd=12,secdel=3  0 0")
                                        << "/dev/x|/dev/x|/x|auto|2|12" << QStringList();
    QTest::newRow("empty options kept") << QByteArray("/dev/x /x ext4 defaults,,secdel4") << "/dev/x|/dev/x|/x|ext4|1|4"
                                        << QStringList();
    QTest::newRow("case-sensitive") << QByteArray("/dev/x /x ext4 SECDEL=3 0 0") << "/dev/x|/dev/x|/x|ext4|0|0"
                                    << QStringList();
    QTest::newRow("no option") << QByteArray("/dev/x /x ext4 defaults 0 0") << "/dev/x|/dev/x|/x|ext4|0|0"
                               << QStringList();
    // A line that is not ASCII is matched with Unicode's blanks.
    QTest::newRow("no-break space between fields")
        << QByteArray("/dev/x\xc2\xa0/x ext4 secdel=3") << "/dev/x|/dev/x|/x|ext4|1|3" << QStringList();
    // A type that is not handled gives no row even when its options hold secdel. The type has to
    // match as a whole field, so neither ext5 nor ext4dev passes for ext4.
    QTest::newRow("btrfs") << QByteArray("/dev/x /x btrfs secdel 0 0") << "" << QStringList();
    QTest::newRow("vfat") << QByteArray("/dev/x /x vfat secdel 0 0") << "" << QStringList();
    QTest::newRow("ext5") << QByteArray("/dev/x /x ext5 secdel 0 0") << "" << QStringList();
    QTest::newRow("ext4dev") << QByteArray("/dev/x /x ext4dev secdel 0 0") << "" << QStringList();
    // The options field is required, while the two numbers after it are not: "/dev/x /x ext4
    // secdel=0" above still gives a row.
    QTest::newRow("no options field") << QByteArray("/dev/x /x ext4") << "" << QStringList();
    QTest::newRow("comment") << QByteArray("# /dev/sda1 / ext4 secdel 0 1") << "" << QStringList();
    // Searched anywhere, the pattern would read "/mnt/usb vfat auto 0" as a
    // file system of type auto.
    QTest::newRow("options auto of another type")
        << QByteArray("/dev/sdb1 /mnt/usb vfat auto 0 0") << "" << QStringList();
    // A swap line adds its device to the swap nodes and gives no row. A label or UUID is followed
    // through its link first, so the node holds a device path.
    QTest::newRow("swap by path") << QByteArray("/dev/sda5 none swap sw 0 0") << "" << QStringList{"/dev/sda5"};
    QTest::newRow("swap by label with a dot")
        << QByteArray("LABEL=swap.old none swap sw") << "" << QStringList{"/dev/sde2"};
    QTest::newRow("swap by UUID") << QByteArray("UUID=77-88 none swap sw") << "" << QStringList{"/dev/sda6"};
    // The label "swap" must not be met by the link "swap.old". A swap line whose link is not found
    // gives no node, whereas a file system line in the same position keeps its row with "Not
    // found".
    QTest::newRow("swap label without link") << QByteArray("LABEL=swap none swap sw") << "" << QStringList();
    QTest::newRow("label with a dot") << QByteArray("LABEL=data.2 /d xfs defaults")
                                      << "LABEL=data.2|/dev/sdb2|/d|xfs|0|0" << QStringList();
    // Cutting link names at the dot would make "data.2" and "data" the same key, and this line
    // could then get /dev/sdb2 in place of /dev/sdc9.
    QTest::newRow("label without dot beside it")
        << QByteArray("LABEL=data /d xfs defaults") << "LABEL=data|/dev/sdc9|/d|xfs|0|0" << QStringList();
    QTest::newRow("second of two dotted labels")
        << QByteArray("LABEL=backup.1 /b ext4 secdel") << "LABEL=backup.1|/dev/sdd1|/b|ext4|1|1" << QStringList();
    // The link's name starts with U+FEFF, which decoding drops, so the plain label "bom" has to
    // find it.
    QTest::newRow("label with a byte order mark before it")
        << QByteArray("LABEL=bom /b ext4 defaults") << "LABEL=bom|/dev/sdg1|/b|ext4|0|0" << QStringList();
    // Bytes that are no text keep their value, spelled as fstab escapes.
    QTest::newRow("label that is no UTF-8")
        << QByteArray("LABEL=caf\xff /c ext4 defaults") << QString::fromUtf8("LABEL=caf\\377|/dev/sdh1|/c|ext4|0|0")
        << QStringList();
    // Byte 0xe9 is 233, in octal 351 (3*64 + 5*8 + 1), so the mount point shows as /mnt/caf\351.
    // In this form the exact byte can still be told from the text.
    QTest::newRow("mount point that is no UTF-8")
        << QByteArray("/dev/x /mnt/caf\xe9 ext4 defaults") << "/dev/x|/dev/x|/mnt/caf\\351|ext4|0|0" << QStringList();
    // fstab as Debian writes it.
    QTest::newRow("label with fstab's escape")
        << QByteArray("LABEL=my\\040disk /mnt/my\\040disk ext4 defaults")
        << "LABEL=my\\040disk|/dev/sdj1|/mnt/my\\040disk|ext4|0|0" << QStringList();
    // The quotes are left out for the lookup but stay in the first field of the row, since that
    // field has to agree with the line in fstab.
    QTest::newRow("quoted UUID") << QByteArray("UUID=\"0a1b\" /q ext4 defaults")
                                 << "UUID=\"0a1b\"|/dev/sda2|/q|ext4|0|0" << QStringList();
    QTest::newRow("PARTUUID") << QByteArray("PARTUUID=5a6b-01 /p ext4 defaults")
                              << "PARTUUID=5a6b-01|/dev/sdk1|/p|ext4|0|0" << QStringList();
    QTest::newRow("PARTLABEL") << QByteArray("PARTLABEL=data /p xfs defaults") << "PARTLABEL=data|/dev/sdk3|/p|xfs|0|0"
                               << QStringList();
    QTest::newRow("swap by PARTLABEL") << QByteArray("PARTLABEL=swp none swap sw") << "" << QStringList{"/dev/sdk2"};
    QTest::newRow("missing PARTLABEL") << QByteArray("PARTLABEL=gone /g ext4 defaults")
                                       << "PARTLABEL=gone|Not found|/g|ext4|0|0" << QStringList();
    // by-label holds an entry of this name, but it is a folder. It counts as no link, and the row
    // is kept with "Not found".
    QTest::newRow("a folder") << QByteArray("LABEL=folder /f ext4 defaults") << "LABEL=folder|Not found|/f|ext4|0|0"
                              << QStringList();
    // No name of a folder holds a slash or is "." or "..".
    QTest::newRow("label with a slash") << QByteArray("LABEL=../by-uuid/0a1b /s ext4 defaults")
                                        << "LABEL=../by-uuid/0a1b|Not found|/s|ext4|0|0" << QStringList();
    QTest::newRow("label ..") << QByteArray("LABEL=.. /s ext4 defaults") << "LABEL=..|Not found|/s|ext4|0|0"
                              << QStringList();
    QTest::newRow("empty label") << QByteArray("LABEL= /s ext4 defaults") << "LABEL=|Not found|/s|ext4|0|0"
                                 << QStringList();
    QTest::newRow("missing label") << QByteArray("LABEL=missing /m ext4 defaults")
                                   << "LABEL=missing|Not found|/m|ext4|0|0" << QStringList();
    QTest::newRow("missing UUID") << QByteArray("UUID=ffff /m ext4 defaults") << "UUID=ffff|Not found|/m|ext4|0|0"
                                  << QStringList();
}

// Reads an fstab made of a comment and the line under test. The row and the swap nodes are checked
// together, so a line that wrongly gives both is noticed.
void tst_CleanMemoryTasks::fstabLine()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, row);
    QFETCH(QStringList, swapNodes);
    MemoryTestRoot root;
    QVERIFY(linkDisks(root));
    QVERIFY(root.write(fstab, "# test\n" + line + "\n"));
    QVERIFY(root.write(swapwiper, swapwiperText));

    const ReadResult result = runRead();
    // A name without a link is no warning as long as its folder exists: the rows with "Not found"
    // are also expected to end in Done with an empty message. missingLinksAndFolders() covers the
    // folder that is missing.
    QCOMPARE(result.status, TaskStatus::Done);
    QCOMPARE(result.message, QString());
    QCOMPARE(result.records, row.isEmpty() ? QStringList() : QStringList{row});
    QCOMPARE(result.swapNodes, swapNodes);
    // The read has to leave this list empty, also for a swap label that leads nowhere. Since the
    // value starts at -1, 0 also shows that data of the right type came back.
    QCOMPARE(result.fstabSwapsLeft, 0);
}

// The quick test has three answers. Match and NoMatch must agree with the pattern; Unknown hands
// the line over to it, so the quick test may give up on a line but may not guess.
void tst_CleanMemoryTasks::quickLineTest_data()
{
    using Quick = RegExpHandler::QuickMatch;
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("answer"); // RegExpHandler::QuickMatch
    QTest::newRow("plain") << QByteArray("/dev/x /x ext4 defaults 0 0") << int(Quick::Match);
    QTest::newRow("swap") << QByteArray("/dev/x none swap sw") << int(Quick::Match);
    QTest::newRow("blanks and tabs") << QByteArray(" \t/dev/x\t\t/x  xfs \tdefaults\t ") << int(Quick::Match);
    QTest::newRow("options only") << QByteArray("/dev/x /x auto secdel=2") << int(Quick::Match);
    QTest::newRow("type at the end") << QByteArray("/dev/x /x auto") << int(Quick::NoMatch);
    QTest::newRow("type, blank, nothing") << QByteArray("/dev/x /x auto  ") << int(Quick::NoMatch);
    // The type has to be the third field. Here that is vfat, and the "auto" after it must not be
    // taken for a type.
    QTest::newRow("other type") << QByteArray("/dev/x /x vfat auto 0 0") << int(Quick::NoMatch);
    QTest::newRow("longer type") << QByteArray("/dev/x /x ext4dev defaults") << int(Quick::NoMatch);
    QTest::newRow("shorter type") << QByteArray("/dev/x /x ext defaults") << int(Quick::NoMatch);
    QTest::newRow("type in capitals") << QByteArray("/dev/x /x EXT4 defaults") << int(Quick::NoMatch);
    QTest::newRow("two fields") << QByteArray("/dev/x /x") << int(Quick::NoMatch);
    QTest::newRow("blanks only") << QByteArray(" \t ") << int(Quick::NoMatch);
    QTest::newRow("empty") << QByteArray("") << int(Quick::NoMatch);
    // A "#" inside a field is an ordinary character and does not turn the line into a comment.
    QTest::newRow("hash inside") << QByteArray("/dev/x#1 /x ext3 a#b") << int(Quick::Match);
    // Only the pattern knows its other blanks and where "." stops.
    QTest::newRow("carriage return") << QByteArray("/dev/x /x ext4 defaults 0 0\r") << int(Quick::Unknown);
    QTest::newRow("vertical tab") << QByteArray("/dev/x\v/x ext4 defaults") << int(Quick::Unknown);
    // The text is split in two because a hex escape takes in all hex digits that follow: written
    // in one piece, "\x01fa" would swallow the first two letters of "faults".
    QTest::newRow("control byte") << QByteArray("/dev/x /x vfat de\x01"
                                                "faults")
                                  << int(Quick::Unknown);
    QTest::newRow("delete") << QByteArray("/dev/x /x ext4 \x7f") << int(Quick::Unknown);
}

void tst_CleanMemoryTasks::quickLineTest()
{
    QFETCH(QByteArray, line);
    QFETCH(int, answer);
    RegExpHandler::Spans spans;
    const RegExpHandler::QuickMatch quick = FstabLineMatcher::match(line, &spans);
    QCOMPARE(int(quick), answer);
    // The pattern, as the reader anchors it, says the same and captures the same.
    const QRegularExpression pattern(QStringLiteral("^[ \\t]*(?:%1)").arg(FstabReaderRegExpHandler::pattern),
                                     QRegularExpression::UseUnicodePropertiesOption);
    // Latin-1 gives one character for each byte, so offsets in the byte line and in the text are
    // the same and the spans can be compared directly. With UTF-8 a longer sequence would shift
    // them.
    const QString text = QString::fromLatin1(line);
    const QRegularExpressionMatch match = pattern.match(text);
    // Unknown makes no statement about the line, so there is nothing to hold against the pattern.
    if (quick == RegExpHandler::QuickMatch::Unknown)
        return;
    QCOMPARE(match.hasMatch(), quick == RegExpHandler::QuickMatch::Match);
    if (!match.hasMatch())
        return;
    // Entry 0 is the whole match and the groups follow. lastCapturedIndex() stops at the last
    // group that took part, so the quick test must not add entries for optional groups after it.
    QCOMPARE(spans.size(), match.lastCapturedIndex() + 1);
    for (int n = 0; n < spans.size(); ++n) {
        QCOMPARE(spans.at(n).start, match.capturedStart(n));
        QCOMPARE(spans.at(n).length, match.capturedLength(n));
    }
}

// Lines made at random from fstab's pieces (the types and near misses,
// blanks, tabs, a comment sign, bytes the quick test leaves to the pattern):
// wherever the quick test answers, the pattern answers the same and
// captures the same.
void tst_CleanMemoryTasks::quickLineAgreesWithThePattern()
{
    // The "(?:" group keeps the "^" in force for the whole inserted pattern, even if it has
    // alternatives at its top level, and as it captures nothing it leaves the numbers of the
    // groups unchanged.
    const QRegularExpression pattern(QStringLiteral("^[ \\t]*(?:%1)").arg(FstabReaderRegExpHandler::pattern),
                                     QRegularExpression::UseUnicodePropertiesOption);
    const QByteArrayList pieces{"ext2",    "ext3", "ext4", "xfs",       "auto", "swap",     "ext",
                                "ext4dev", "EXT4", "vfat", "/dev/sda1", "/",    "defaults", "secdel=2",
                                "0",       "#",    "=",    ",",         "a"};
    // The order matters: the loop takes its plain blanks with bounded(2), that is from the first
    // two entries. The empty entry at the end glues two pieces into one field.
    const QByteArrayList blanks{" ", "\t", "  ", " \t", "\r", "\v", "\x01", "\x7f", ""};
    // The fixed seed gives the same lines in each run, so a failure can be repeated.
    QRandomGenerator random(20261219);
    int answered = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray line;
        const int parts = random.bounded(1, 8);
        // One separator in six is drawn from all nine entries, four of which are bytes the quick
        // test may leave to the pattern. That is about 7 in 100 separators. Over lines of 1 to 7
        // pieces with the possible ending, some 63 in 100 lines hold none of the four, about
        // 12,700 of 20,000. The limit of 10,000 at the end leaves room below that; adding more odd
        // bytes to the list would use it up.
        for (int n = 0; n < parts; ++n) {
            // Mostly plain blanks, now and then another byte.
            line += random.bounded(6) == 0 ? blanks.at(random.bounded(blanks.size())) : blanks.at(random.bounded(2));
            line += pieces.at(random.bounded(pieces.size()));
        }
        if (random.bounded(3) == 0)
            line += blanks.at(random.bounded(blanks.size()));
        RegExpHandler::Spans spans;
        const RegExpHandler::QuickMatch quick = FstabLineMatcher::match(line, &spans);
        if (quick == RegExpHandler::QuickMatch::Unknown)
            continue;
        ++answered;
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(line));
        // There is no data row to name the case here, so the line itself is the failure message.
        QVERIFY2(match.hasMatch() == (quick == RegExpHandler::QuickMatch::Match), line.constData());
        if (!match.hasMatch())
            continue;
        QCOMPARE(spans.size(), match.lastCapturedIndex() + 1);
        for (int n = 0; n < spans.size(); ++n) {
            QVERIFY2(spans.at(n).start == match.capturedStart(n) && spans.at(n).length == match.capturedLength(n),
                     line.constData());
        }
    }
    // The quick test answered for most lines, so the comparison means something.
    QVERIFY(answered > 10000);
}

// The targets are those of a link named "it" in /dev/disk/by-label. The expected devices are
// system paths without the root in front, whichever way the target is written.
void tst_CleanMemoryTasks::linkTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("device"); // "@" stands for the root
    QTest::newRow("as udev makes them") << "../../sda2"
                                        << "/dev/sda2";
    QTest::newRow("one up") << "../sdb1"
                            << "/dev/disk/sdb1";
    QTest::newRow("beside it") << "sdc"
                               << "/dev/disk/by-label/sdc";
    QTest::newRow("with a dot folder") << "./sdd"
                                       << "/dev/disk/by-label/sdd";
    // There is no folder x in the root, so the path has to be worked out as text: from
    // /dev/disk/by-label up to /dev/disk, into x, back up, and on to sdf. Asking the file system
    // to resolve it would fail.
    QTest::newRow("down and up") << "../x/../sdf"
                                 << "/dev/disk/sdf";
    QTest::newRow("trailing slash") << "../../sda2/"
                                    << "/dev/sda2";
    QTest::newRow("double slash") << "..//sdg"
                                  << "/dev/disk/sdg";
    QTest::newRow("to a folder") << "../.."
                                 << "/dev";
    // Three dots are an ordinary name; treating them like ".." would give a path one level too
    // high.
    QTest::newRow("dots as a name") << "../..."
                                    << "/dev/disk/...";
    QTest::newRow("absolute, outside the root") << "/dev/sdh"
                                                << "/dev/sdh";
    // A target that carries the root's own path loses it, while the absolute one above, outside
    // the root, is kept as it stands.
    QTest::newRow("absolute, inside the root") << "@/dev/sdi"
                                               << "/dev/sdi";
}

void tst_CleanMemoryTasks::linkTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, device);
    MemoryTestRoot root;
    // The root's path is known only when the test runs, so the table writes "@" and it is filled
    // in here, before the link is made.
    target.replace(QLatin1Char('@'), root.path());
    QVERIFY(root.link(QStringLiteral("/dev/disk/by-label"), {{"it", target}}));
    DiskLinkFolder::Map map;
    QString errorText;
    DiskLinkFolder::readLinks(QStringLiteral("/dev/disk/by-label"), &map, &errorText);
    QCOMPARE(errorText, QString());
    // Comparing the whole map also shows that no second entry came along.
    QCOMPARE(map, (DiskLinkFolder::Map{{"it", device}}));

    // Above the file system's top: as QDir::cleanPath() takes it, outside the root.
    const QString far = QStringLiteral("../").repeated(root.file("/dev/disk/by-label").count(QLatin1Char('/')) + 2);
    // If the root were /tmp/r, the folder's path /tmp/r/dev/disk/by-label would hold 5 slashes,
    // and 7 steps up would go two past the top. The link "it" is still in the folder, so just the
    // key "far" is looked at.
    QVERIFY(root.link(QStringLiteral("/dev/disk/by-label"), {{"far", far + "sdz"}}));
    map.clear();
    DiskLinkFolder::readLinks(QStringLiteral("/dev/disk/by-label"), &map, &errorText);
    QCOMPARE(map.value(QStringLiteral("far")), QDir::cleanPath(root.file("/dev/disk/by-label/") + far + "sdz"));
}

void tst_CleanMemoryTasks::missingLinksAndFolders()
{
    MemoryTestRoot root;
    // No by-label folder at all; by-uuid has one link and one plain file.
    QVERIFY(root.link(QStringLiteral("/dev/disk/by-uuid"), {{"0a1b", "../../sda2"}}));
    // An entry that is a plain file is passed over like a folder: "UUID=plain" gets "Not found",
    // and no warning is given for it.
    QVERIFY(root.write(QStringLiteral("/dev/disk/by-uuid/plain"), "x"));
    // Three lines need by-label, yet the message may name the missing folder just once. UUID=0a1b
    // is used for a file system and for swap, so /dev/sda2 has to turn up in both results.
    QVERIFY(root.write(fstab, "LABEL=home /home ext4 secdel\n"
                              "UUID=0a1b / ext4 defaults\n"
                              "UUID=plain /p ext4 defaults\n"
                              "LABEL=swap none swap sw\n"
                              "/dev/sdz9 none swap sw\n"
                              "/dev/sda5 none swap sw\n"
                              "UUID=0a1b none swap sw\n"
                              "LABEL=other /o ext4 defaults\n"));
    QVERIFY(root.write(swapwiper, swapwiperText));

    const ReadResult result = runRead();
    // The missing folder is a warning, named once, with the path really used.
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    QCOMPARE(result.message, QStringLiteral("\"%1\" not found\n").arg(root.file("/dev/disk/by-label")));
    QCOMPARE(result.records, QStringList({"LABEL=home|Not found|/home|ext4|1|1", "UUID=0a1b|/dev/sda2|/|ext4|0|0",
                                          "UUID=plain|Not found|/p|ext4|0|0", "LABEL=other|Not found|/o|ext4|0|0"}));
    // The swap devices in sorted order; the label without link gives none.
    QCOMPARE(result.swapNodes, QStringList({"/dev/sda2", "/dev/sda5", "/dev/sdz9"}));
}

// One of the two files is left out in each row, and either is enough to make the whole read fail.
void tst_CleanMemoryTasks::unreadableFiles_data()
{
    QTest::addColumn<bool>("fstabThere");
    QTest::addColumn<bool>("swapwiperThere");
    QTest::addColumn<QString>("named");
    QTest::newRow("no fstab") << false << true << fstab;
    QTest::newRow("no swap wiper file") << true << false << swapwiper;
}

void tst_CleanMemoryTasks::unreadableFiles()
{
    QFETCH(bool, fstabThere);
    QFETCH(bool, swapwiperThere);
    QFETCH(QString, named);
    MemoryTestRoot root;
    if (fstabThere)
        QVERIFY(root.write(fstab, "/dev/sda1 / ext4 defaults\n"));
    if (swapwiperThere)
        QVERIFY(root.write(swapwiper, swapwiperText));
    const ReadResult result = runRead();
    QCOMPARE(result.status, TaskStatus::Failed);
    // The message has to give the path inside the root, the one the task tried to open, and not
    // the bare system path.
    QVERIFY2(result.message.contains(root.file(named)), qPrintable(result.message));
}

// Swap cleaning is on just when the whole value, with the blanks around it removed, is y or Y.
// Other spellings such as "yes" or "1", or text after the Y, count as off, and so does a missing
// key.
void tst_CleanMemoryTasks::swapwiperRead_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("ignored");
    QTest::newRow("y") << QByteArray("ENABLED=y\n") << true << QStringList();
    QTest::newRow("Y with blanks") << QByteArray("  ENABLED = Y\n") << true << QStringList();
    QTest::newRow("yes") << QByteArray("ENABLED=yes\n") << false << QStringList();
    QTest::newRow("1") << QByteArray("ENABLED=1\n") << false << QStringList();
    QTest::newRow("Y and more") << QByteArray("ENABLED=Y # on\n") << false << QStringList();
    QTest::newRow("lower-case key") << QByteArray("enabled=Y\n") << false << QStringList();
    QTest::newRow("commented") << QByteArray("#ENABLED=Y\n") << false << QStringList();
    // The two keys treat repetition differently. The last ENABLED line wins, here N, while the
    // names of several IGNORE lines are joined.
    QTest::newRow("set twice: the last counts") << QByteArray("ENABLED=Y\nENABLED=N\n") << false << QStringList();
    QTest::newRow("Y and a blank") << QByteArray("ENABLED=Y \n") << true << QStringList();
    // The carriage return must not become part of a value: "Y\r" would otherwise read as off, and
    // the closing quote would not be the last character of its line.
    QTest::newRow("CRLF lines") << QByteArray("ENABLED=Y\r\nIGNORE=\"/dev/a\"\r\n") << true << QStringList{"/dev/a"};
    QTest::newRow("quoted, two blanks") << QByteArray("IGNORE=\"/dev/sdb1  /dev/sdc1\"\n") << false
                                        << QStringList{"/dev/sdb1", "/dev/sdc1"};
    QTest::newRow("unquoted") << QByteArray("IGNORE=/dev/sdb1  /dev/sdc1\n") << false
                              << QStringList{"/dev/sdb1", "/dev/sdc1"};
    // /dev/b is named on both lines and may appear once in the result, since the names are kept as
    // a set.
    QTest::newRow("IGNORE twice adds up")
        << QByteArray("IGNORE=\"/dev/b\"\nIGNORE=\"/dev/a /dev/b\"\n") << false << QStringList{"/dev/a", "/dev/b"};
    QTest::newRow("empty quotes") << QByteArray("ENABLED=Y\nIGNORE=\"\"\n") << true << QStringList();
    QTest::newRow("nothing after =") << QByteArray("IGNORE=\n") << false << QStringList();
    QTest::newRow("keys missing") << QByteArray("OTHER=1\n") << false << QStringList();
}

void tst_CleanMemoryTasks::swapwiperRead()
{
    QFETCH(QByteArray, text);
    MemoryTestRoot root;
    QVERIFY(root.write(fstab, "/dev/sda1 / ext4 defaults\n"));
    QVERIFY(root.write(swapwiper, text));
    const ReadResult result = runRead();
    QCOMPARE(result.status, TaskStatus::Done);
    QTEST(result.swapCleanupEnabled, "enabled");
    QTEST(result.ignored, "ignored");
}

// Each row gives the file before, the wanted values and the exact bytes after. Lines of other keys
// and comments have to come through unchanged, including their blanks.
void tst_CleanMemoryTasks::swapwiperRewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QByteArray>("after");
    // A changed key gets a fresh line, so the blanks of "  ENABLED = N" are gone, while "OTHER = 1
    // " keeps its own. The ignored names are written in sorted order: sdc1 and sdb1 go in,
    // "/dev/sdb1 /dev/sdc1" comes out.
    QTest::newRow("replaced in place, others kept")
        << QByteArray("# wiper\n  ENABLED = N\nOTHER = 1  \nIGNORE=\"/dev/x\"\n") << true
        << QStringList{"/dev/sdc1", "/dev/sdb1"}
        << QByteArray("# wiper\nENABLED=Y\nOTHER = 1  \nIGNORE=\"/dev/sdb1 /dev/sdc1\"\n");
    QTest::newRow("only other keys: both appended") << QByteArray("OTHER=1\n") << false << QStringList{"/dev/a"}
                                                    << QByteArray("OTHER=1\nENABLED=N\nIGNORE=\"/dev/a\"\n");
    // IGNORE is missing here and has to be appended. Without a line feed put in first it would be
    // joined to "ENABLED=Y".
    QTest::newRow("no line feed at the end")
        << QByteArray("ENABLED=Y") << true << QStringList() << QByteArray("ENABLED=Y\nIGNORE=\"\"\n");
    QTest::newRow("empty IGNORE") << QByteArray("ENABLED=Y\nIGNORE=\"/dev/a\"\n") << false << QStringList()
                                  << QByteArray("ENABLED=N\nIGNORE=\"\"\n");
    // Reading takes the last ENABLED line, but both are rewritten, so the file does not hold two
    // values that contradict each other.
    QTest::newRow("key set twice gets the value twice")
        << QByteArray("ENABLED=N\nIGNORE=a\nENABLED=N\n") << true << QStringList{"/dev/a"}
        << QByteArray("ENABLED=Y\nIGNORE=\"/dev/a\"\nENABLED=Y\n");
    QTest::newRow("empty file") << QByteArray() << true << QStringList{"/dev/a"}
                                << QByteArray("ENABLED=Y\nIGNORE=\"/dev/a\"\n");
    // A key whose value does not change keeps its line as it stands.
    QTest::newRow("unchanged values, blanks and CRLF kept")
        << QByteArray("ENABLED=Y \r\nIGNORE=\"/dev/b  /dev/a\"\r\n") << true << QStringList{"/dev/a", "/dev/b"}
        << QByteArray("ENABLED=Y \r\nIGNORE=\"/dev/b  /dev/a\"\r\n");
    QTest::newRow("a changed key keeps its carriage return")
        << QByteArray("ENABLED=Y\r\nIGNORE=\"/dev/a\"\r\n") << false << QStringList{"/dev/a"}
        << QByteArray("ENABLED=N\r\nIGNORE=\"/dev/a\"\r\n");
}

// The root has no fstab. With no changed rows the update must not need one, and it still has to
// write the swap wiper file.
void tst_CleanMemoryTasks::swapwiperRewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, enabled);
    QFETCH(QStringList, ignored);
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(swapwiper, before));
    CleanMemoryElementData data;
    data.swapCleanupEnabled = enabled;
    data.ignoredSwaps = QSet<QString>(ignored.cbegin(), ignored.cend());
    const UpdateResult result = runUpdate(data);
    // A successful update ends with a warning, not with Done, because it tells the user that the
    // changes need the partitions to be mounted again.
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    QTEST(root.read(swapwiper), "after");
}

// Both tasks have to end in Failed with a message when their data is missing or of another type,
// instead of using it. The update gets a plain ElementData, the read gets null.
void tst_CleanMemoryTasks::wrongData()
{
    MemoryTestRoot root;
    const ElementData plain;
    LocalPolicyCleanMemoryUpdateTask update(nullptr, &plain);
    update.run();
    QCOMPARE(update.status(), TaskStatus::Failed);
    QCOMPARE(update.message(), QStringLiteral("Internal error: undefined target"));

    LocalPolicyCleanMemoryReadTask read(nullptr);
    // The read task works in runRead() without any setData() call, so the null has to be set by
    // hand to reach this case.
    read.setData(nullptr);
    read.run();
    QCOMPARE(read.status(), TaskStatus::Failed);
    QCOMPARE(read.message(), QStringLiteral("Internal error: undefined target"));
}

void tst_CleanMemoryTasks::updateRunsTheProgramInOrder()
{
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(swapwiper, swapwiperText));
    CleanMemoryElementData data;
    data.swapCleanupEnabled = true;
    data.ignoredSwaps = {QStringLiteral("/dev/sda5"), QStringLiteral("/dev/sda6")};
    QVERIFY(root.write(fstab,
                       "UUID=1 /u ext4 defaults 0 2\nLABEL=z /old ext4 defaults 0 2\n"
                       "/dev/sda1 /a ext4 secdel 0 2\nLABEL=z /z xfs defaults 0 2\n/dev/sdb1 /b ext4 defaults 0 2\n"));
    // In table order; the runs go by the first fstab field, then the mount
    // point: two lines of one device are two rows. A row without a change
    // mark is as fstab has it.
    data.records << record("UUID=1", "/u", 1, 2) << record("LABEL=z", "/old", 1, 1) << record("/dev/sda1", "/a", 0, 0)
                 << record("LABEL=z", "/z", 2, 3) << record("/dev/sdb1", "/b", 1, 1);
    // This row asks for secdel on /b while fstab has no such option there. It differs from fstab
    // but has lost its mark, so a call for /b would show that the update goes by the values and
    // not by the mark.
    data.records.last()->setChanged(false);
    const UpdateResult result = runUpdate(data);
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    QCOMPARE(result.message, QStringLiteral("The changes will take effect after mounting the partitions."));
    // "/" sorts before "L" and "L" before "U", which puts /dev/sda1 first and UUID=1 last; the two
    // rows of LABEL=z follow their mount points, /old before /z. Type 0 becomes "disable" without
    // options, type 1 "secdel=" and type 2 "secdelrnd=", each with the row's count.
    QCOMPARE(root.calls(), QStringList({"disable -m /a", "enable -m /old -s secdel=1", "enable -m /z -s secdelrnd=3",
                                        "enable -m /u -s secdel=2"}));
    QCOMPARE(root.read(swapwiper), QByteArray("# wiper\nENABLED=Y\nIGNORE=\"/dev/sda5 /dev/sda6\"\n"));
}

// With no rows the program must not be started at all, but the swap settings are still saved and
// the message is the same as after a full update.
void tst_CleanMemoryTasks::updateWithoutChangedRows()
{
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(swapwiper, swapwiperText));
    CleanMemoryElementData data;
    data.swapCleanupEnabled = true;
    const UpdateResult result = runUpdate(data);
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    QCOMPARE(result.message, QStringLiteral("The changes will take effect after mounting the partitions."));
    QVERIFY(root.calls().isEmpty());
    QCOMPARE(root.read(swapwiper), QByteArray("# wiper\nENABLED=Y\nIGNORE=\"\"\n"));
}

// The column "how" picks the way the run for /b goes wrong, and "detail" is the part of the
// message that tells the three apart. For the exit code the script's error output has to be quoted
// as well.
void tst_CleanMemoryTasks::failedRunStopsTheUpdate_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("detail");
    QTest::newRow("exit code") << "fail"
                               << "Exit code: 4.\n\"cannot switch /b\"";
    QTest::newRow("hangs") << "hang"
                           << "\"Not finished\"";
    QTest::newRow("cannot start") << "missing"
                                  << "\"Not started\"";
}

void tst_CleanMemoryTasks::failedRunStopsTheUpdate()
{
    QFETCH(QString, how);
    QFETCH(QString, detail);
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(swapwiper, swapwiperText));
    if (how == QLatin1String("fail"))
        root.failOn(QStringLiteral("/b"));
    else if (how == QLatin1String("hang"))
        root.hangOn(QStringLiteral("/b"));
    else
        QVERIFY(QFile::remove(root.file(QStringLiteral("/usr/sbin/orvel-secdel-control"))));

    QVERIFY(root.write(fstab, "/dev/a /a ext4 defaults\n/dev/b /b ext4 defaults\n/dev/c /c ext4 secdel\n"));
    CleanMemoryElementData data;
    data.swapCleanupEnabled = true;
    // The failing mount point is the middle one in run order, so the test can see both that the
    // run before it took place and that the one after it did not.
    data.records << record("/dev/a", "/a", 1, 1) << record("/dev/b", "/b", 2, 2) << record("/dev/c", "/c", 0, 0);
    QElapsedTimer clock;
    clock.start();
    // The hanging script sleeps for 30 seconds and the wait is cut to 500 ms. The limit of 10
    // seconds checked below lies well between the two, so it catches a wait for the script's end
    // without being upset by a slow machine.
    const UpdateResult result = runUpdate(data, 500);
    QVERIFY2(clock.elapsed() < 10000, "the wait is not held to its limit");
    QCOMPARE(result.status, TaskStatus::Failed);
    QVERIFY2(result.message.startsWith(QStringLiteral("An error occurred while updating fstab.\n")),
             qPrintable(result.message));
    QVERIFY2(result.message.contains(detail), qPrintable(result.message));
    // The rows after the failed one are not applied, and the swap wiper file
    // is left as it was.
    if (how != QLatin1String("missing"))
        QCOMPARE(root.calls(), QStringList({"enable -m /a -s secdel=1", "enable -m /b -s secdelrnd=2"}));
    // The data asks for ENABLED=Y, so the old bytes show that the swap wiper file is written after
    // the runs and not before them.
    QCOMPARE(root.read(swapwiper), swapwiperText);
    if (how == QLatin1String("hang")) {
        // The hung program was ended and reaped.
        const qint64 pid = root.hungPid();
        // This has to be checked before kill(): a process id of 0 would address the test's own
        // process group, and the call would succeed.
        QVERIFY(pid > 0);
        // Signal 0 sends nothing and just asks whether the process exists. One that has ended but
        // was not waited for still exists, so an error here shows that it was collected, too. The
        // script starts sleep with exec, so the id it wrote down is that of the sleeping process.
        QVERIFY(::kill(pid_t(pid), 0) != 0);
    }
}

// All but one of the cases start with a valid row for /a, which also comes first in run order. An
// empty call list therefore shows that the rows and the ignored names are all checked before the
// first program run.
void tst_CleanMemoryTasks::refusedBeforeAnythingRuns_data()
{
    QTest::addColumn<QByteArray>("fstabText");
    QTest::addColumn<QStringList>("rows"); // fsSpec mountPoint type count
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QString>("reason");

    const QByteArray lines = "/dev/sda1 /a ext4 defaults 0 2\n/dev/sdb1 /b ext4 defaults 0 2\n";
    const QStringList read{"/dev/sda5"};
    // The control program changes every line of its mount point.
    QTest::newRow("two lines of the mount point")
        << lines + "/dev/sdf1 /m ext4 defaults 0 2\n/dev/sdg1 /m btrfs defaults 0 2\n"
        << QStringList{"/dev/sda1 /a 1 1", "/dev/sdf1 /m 1 1"} << read << "2 lines for the mount point /m";
    // Both lines have the same device and mount point, so a row cannot be tied to one of them. The
    // message differs from the case above, where the devices differ.
    QTest::newRow("two lines alike in both fields")
        << lines + "/dev/sdf1 /m ext4 defaults 0 2\n/dev/sdf1 /m ext4 noatime 0 2\n"
        << QStringList{"/dev/sdf1 /m 2 1", "/dev/sdf1 /m 1 1"} << read << "more than one line for /dev/sdf1 on /m";
    QTest::newRow("mount point gone") << lines << QStringList{"/dev/sda1 /a 1 1", "/dev/sdz1 /z 1 1"} << read
                                      << "no line for /z";
    // 1000000000 is one more than the highest count allowed, and it still fits an int, so toInt()
    // passes it on and the task's own check has to stop it.
    QTest::newRow("count the program does not take")
        << lines << QStringList{"/dev/sda1 /a 1 1", "/dev/sdb1 /b 2 1000000000"} << read << "outside 1 to 999999999";
    QTest::newRow("clean type 3") << lines << QStringList{"/dev/sda1 /a 1 1", "/dev/sdb1 /b 3 1"} << read
                                  << "clean type 3";
    QTest::newRow("new ignored name a shell would run")
        << lines << QStringList{"/dev/sda1 /a 1 1"} << QStringList{"/dev/sda5", "$(reboot)"} << "\"$(reboot)\"";
}

void tst_CleanMemoryTasks::refusedBeforeAnythingRuns()
{
    QFETCH(QByteArray, fstabText);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, ignored);
    QFETCH(QString, reason);
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(fstab, fstabText));
    QVERIFY(root.write(swapwiper, swapwiperText));
    CleanMemoryElementData data;
    data.swapCleanupEnabled = true;
    data.ignoredSwaps = QSet<QString>(ignored.cbegin(), ignored.cend());
    // qAsConst() keeps the loop from detaching the list. Each row must have four parts with no
    // blank inside them, because at() does not accept an index past the end.
    for (const QString &row : qAsConst(rows)) {
        const QStringList f = row.split(QLatin1Char(' '));
        data.records << record(f.at(0), f.at(1), f.at(2).toInt(), f.at(3).toInt());
    }
    const UpdateResult result = runUpdate(data);
    QCOMPARE(result.status, TaskStatus::Failed);
    QVERIFY2(result.message.contains(reason), qPrintable(result.message));
    // Nothing ran, nothing was written.
    QCOMPARE(root.calls(), QStringList());
    // The data turns swap cleaning on, so a file written in spite of the refusal would differ.
    QCOMPARE(root.read(swapwiper), swapwiperText);
}

void tst_CleanMemoryTasks::unchangedSwapwiperIsNotTouched()
{
    // An fstab-only update neither locks nor writes the wiper's file, so a
    // folder it may not write does not fail it after fstab changed.
    MemoryTestRoot root;
    QVERIFY(root.installRecordingProgram());
    QVERIFY(root.write(fstab, "/dev/sda1 /a ext4 defaults 0 2\n"));
    QVERIFY(root.write(swapwiper, swapwiperText));
    // The time is taken before the update, and a new QFileInfo is made for the comparison
    // afterwards, because a QFileInfo may keep the values it has read.
    const QDateTime written = QFileInfo(root.file(swapwiper)).lastModified();
    CleanMemoryElementData data;
    // The same name as in the file, and swap cleaning is left at its default, which has to agree
    // with the file's N. Otherwise the update would have something to write.
    data.ignoredSwaps = {QStringLiteral("/dev/sda5")};
    data.records << record("/dev/sda1", "/a", 1, 1);
    const UpdateResult result = runUpdate(data);
    QCOMPARE(result.status, TaskStatus::DoneWithWarning);
    QCOMPARE(root.calls(), QStringList{"enable -m /a -s secdel=1"});
    QVERIFY(!QFile::exists(root.file(swapwiper + QStringLiteral(".lock"))));
    QCOMPARE(QFileInfo(root.file(swapwiper)).lastModified(), written);
    QCOMPARE(root.read(swapwiper), swapwiperText);
}

void tst_CleanMemoryTasks::sharedMountPointIsMarked()
{
    // A btrfs line gives no row, but the control program would change it
    // with the ext4 line of its mount point.
    MemoryTestRoot root;
    // /m has two file system lines, one of a type without rows. /one has a file system line and a
    // swap line, which must not count as two.
    QVERIFY(root.write(fstab, "/dev/sdf1 /m ext4 defaults 0 2\n/dev/sdg1 /m btrfs defaults 0 2\n"
                              "/dev/sdh1 /one ext4 defaults 0 2\n/dev/sda5 /one swap sw 0 0\n"));
    QVERIFY(root.write(swapwiper, swapwiperText));
    // The task is run here and not through runRead(), because the test needs the records
    // themselves and not their text. It has to stay alive while they are used.
    LocalPolicyCleanMemoryReadTask read(nullptr);
    read.run();
    QCOMPARE(read.status(), TaskStatus::Done);
    const auto *data = dynamic_cast<const CleanMemoryElementData *>(read.data());
    QVERIFY(data && data->records.size() == 2);
    const DeviceRecord *shared = data->records.at(0);
    QVERIFY2(shared->blockedReason.startsWith(QStringLiteral("2 lines of /etc/fstab have this mount point")),
             qPrintable(shared->blockedReason));
    // The row stays in the list but cannot be edited, and its tooltip gives the reason.
    // refusedBeforeAnythingRuns() covers the same situation for an update that is asked for all
    // the same.
    QVERIFY(!shared->isEditable(DeviceRecord::CleanColumn));
    QCOMPARE(shared->data(DeviceRecord::CleanColumn, Qt::ToolTipRole).toString(), shared->blockedReason);
    // A swap line of the same mount point is no line the program changes.
    QVERIFY(data->records.at(1)->blockedReason.isEmpty());
    QVERIFY(data->records.at(1)->isEditable(DeviceRecord::CleanColumn));
}

void tst_CleanMemoryTasks::fstabAsSpelledReachesTheProgram_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("edited"); // the line after the row was set to random, twice
    QTest::addColumn<QString>("options");   // and its options as libmount reads them

    // The blank is written as octal 040, which is 32. It has to stay in that form down to the
    // saved line, as a real blank would split the field in two.
    QTest::newRow("fstab's escape") << QByteArray("LABEL=my\\040disk /mnt/my\\040disk ext4 defaults 0 2")
                                    << QByteArray("LABEL=my\\040disk /mnt/my\\040disk ext4 defaults,secdelrnd=2 0 2")
                                    << "defaults,secdelrnd=2";
    QTest::newRow("bytes that are no UTF-8")
        << QByteArray("UUID=\"0a1b\" /mnt/caf\xe9 ext4 noatime 0 2")
        << QByteArray("UUID=\"0a1b\" /mnt/caf\xe9 ext4 noatime,secdelrnd=2 0 2") << "noatime,secdelrnd=2";
    // The old secdel and the empty option beside it both go, and the new option is put at the end:
    // "secdel,,nofail" becomes "nofail,secdelrnd=2".
    QTest::newRow("empty option beside the old one")
        << QByteArray("PARTLABEL=data /srv xfs secdel,,nofail 0 0")
        << QByteArray("PARTLABEL=data /srv xfs nofail,secdelrnd=2 0 0") << "nofail,secdelrnd=2";
}

// The read, a change of the row and the update through the real control
// program: the mount point reaches it as fstab spells it, and mount reads
// the line it writes.
void tst_CleanMemoryTasks::fstabAsSpelledReachesTheProgram()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, edited);
    MemoryTestRoot root;
    QVERIFY(linkDisks(root));
    // TESK_BUILD_DIR has to be set for this test. Without it the path would start at /sample-root
    // instead of in the build folder.
    const QString program
        = qEnvironmentVariable("TESK_BUILD_DIR") + QStringLiteral("/sample-root/usr/sbin/orvel-secdel-control");
    // QFile::copy() makes no folders, so the target's folder has to exist first.
    QVERIFY(QDir().mkpath(root.file(QStringLiteral("/usr/sbin"))));
    QVERIFY(QFile::copy(program, root.file(QStringLiteral("/usr/sbin/orvel-secdel-control"))));
    QVERIFY(QFile::setPermissions(root.file(QStringLiteral("/usr/sbin/orvel-secdel-control")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // This line comes first and is not edited. It has to come out byte for byte as it went in, and
    // it makes the row under test the last one.
    const QByteArray other = "/dev/sda1 / ext4 errors=remount-ro 0 1\n";
    QVERIFY(root.write(fstab, other + line + "\n"));
    QVERIFY(root.write(swapwiper, swapwiperText));

    LocalPolicyCleanMemoryReadTask read(nullptr);
    read.run();
    QCOMPARE(read.status(), TaskStatus::Done);
    // The pointer is not const because the row is edited in place, in the read task's own data,
    // and that same object is then given to the update.
    auto *data = dynamic_cast<CleanMemoryElementData *>(read.data());
    QVERIFY(data && data->records.size() == 2);
    DeviceRecord *row = data->records.last();
    QVERIFY(row->setData(DeviceRecord::CleanColumn, DeviceRecord::CleanRandom));
    QVERIFY(row->setData(DeviceRecord::CountColumn, 2));
    const UpdateResult result = runUpdate(*data);
    QVERIFY2(result.status == 3, qPrintable(result.message));
    QCOMPARE(root.read(fstab), other + edited + "\n");

    // The skip comes after the comparison of the file's bytes, so that part is tested on machines
    // without findmnt, too.
    if (QStandardPaths::findExecutable(QStringLiteral("findmnt")).isEmpty())
        QSKIP("findmnt (util-linux) is missing");
    QProcess verify;
    verify.start(QStringLiteral("findmnt"), {QStringLiteral("--verify"), QStringLiteral("--verbose"),
                                             QStringLiteral("--tab-file"), root.file(fstab)});
    QVERIFY(verify.waitForFinished(10000));
    const QByteArray report = verify.readAllStandardOutput() + verify.readAllStandardError();
    // The exit code is not looked at, because the devices of the fixture need not exist on the
    // machine and findmnt may complain about that. The test is about how the lines parse.
    QVERIFY2(report.contains("0 parse errors"), report.constData());
    QProcess list;
    // With "-n" there is no heading and "-r" gives raw output, so each fstab line yields one line
    // with its options. Two are expected, and the last belongs to the edited line.
    list.start(QStringLiteral("findmnt"), {QStringLiteral("--tab-file"), root.file(fstab), QStringLiteral("-n"),
                                           QStringLiteral("-r"), QStringLiteral("-o"), QStringLiteral("OPTIONS")});
    QVERIFY(list.waitForFinished(10000));
    const QStringList options
        = QString::fromLocal8Bit(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(options.size(), 2);
    QTEST(options.last(), "options");
}

// This main makes a QCoreApplication, so the tests need no display. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_CleanMemoryTasks)
#include "tst_cleanmemorytasks.moc"
