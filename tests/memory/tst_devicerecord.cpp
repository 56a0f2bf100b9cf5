/*
 * Checks DeviceRecord, a table row for one mounted device and its clean setting, by its state, by
 * what it shows per column and role, and by the edits it takes or refuses. All checks but the copy
 * check are table driven: a slot ending in _data fills the rows, and Qt Test runs the slot of the
 * same name once for each of them. Records are built fresh in each case and nothing is shared, so
 * the cases don't depend on order. One rule runs through the tables: type 0 goes with count 0, and
 * types 1 and 2 with a count of at least 1.
 */
#include "devicerecord.h"

#include <QtTest>

namespace {

// Fills the fields directly instead of through setData(), so a case can start from any pair, even
// an unknown type such as 5, and the record doesn't begin as changed.
DeviceRecord row(int cleanType, int cleanCount, const QString &device = QStringLiteral("/dev/sda2"))
{
    DeviceRecord record;
    record.fsSpec = QStringLiteral("UUID=0a1b");
    record.device = device;
    record.mountPoint = QStringLiteral("/data");
    record.fsType = QStringLiteral("ext4");
    record.cleanType = cleanType;
    record.cleanCount = cleanCount;
    return record;
}

} // namespace

class tst_DeviceRecord : public QObject
{
    Q_OBJECT
private slots:
    void emptyAndValid_data();
    void emptyAndValid();
    void editableColumns_data();
    void editableColumns();
    void shownData_data();
    void shownData();
    void edits_data();
    void edits();
    void copyCopiesEveryField();
    void mountPointShownDecoded_data();
    void mountPointShownDecoded();
};

void tst_DeviceRecord::emptyAndValid_data()
{
    QTest::addColumn<QString>("fsSpec");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<int>("cleanType");
    QTest::addColumn<int>("cleanCount");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<bool>("valid");
    // The two flags are not opposites: a record can be neither empty nor valid, as the rows with a
    // missing field or a mismatched count show.
    QTest::newRow("new record") << ""
                                << ""
                                << "" << 0 << 0 << true << false;
    QTest::newRow("off") << "/dev/sda1"
                         << "/dev/sda1"
                         << "/" << 0 << 0 << false << true;
    QTest::newRow("signature") << "/dev/sda1"
                               << "/dev/sda1"
                               << "/" << 1 << 3 << false << true;
    QTest::newRow("random") << "/dev/sda1"
                            << "/dev/sda1"
                            << "/" << 2 << 1 << false << true;
    // The text "Not found" fills the device field like a path does, so the record stays valid; an
    // empty device makes it invalid, as in the "no device" row.
    QTest::newRow("device not found") << "LABEL=x"
                                      << "Not found"
                                      << "/x" << 1 << 1 << false << true;
    QTest::newRow("on without count") << "/dev/sda1"
                                      << "/dev/sda1"
                                      << "/" << 1 << 0 << false << false;
    QTest::newRow("off with count") << "/dev/sda1"
                                    << "/dev/sda1"
                                    << "/" << 0 << 2 << false << false;
    QTest::newRow("no mount point") << "/dev/sda1"
                                    << "/dev/sda1"
                                    << "" << 0 << 0 << false << false;
    QTest::newRow("no device") << "LABEL=x"
                               << ""
                               << "/x" << 0 << 0 << false << false;
    // Emptiness depends on the three text fields alone: type 2 with count 1 doesn't make a record
    // without texts count as filled.
    QTest::newRow("only the type") << ""
                                   << ""
                                   << "" << 2 << 1 << true << false;
}

void tst_DeviceRecord::emptyAndValid()
{
    QFETCH(QString, fsSpec);
    QFETCH(QString, device);
    QFETCH(QString, mountPoint);
    QFETCH(int, cleanType);
    QFETCH(int, cleanCount);
    DeviceRecord record;
    record.fsSpec = fsSpec;
    record.device = device;
    record.mountPoint = mountPoint;
    record.cleanType = cleanType;
    record.cleanCount = cleanCount;
    QTEST(record.isEmpty(), "empty");
    QTEST(record.isValid(), "valid");
}

void tst_DeviceRecord::editableColumns_data()
{
    QTest::addColumn<int>("cleanType");
    QTest::addColumn<QList<bool>>("editable"); // columns -1 to 5
    // Column 3, the clean type, can be edited in each row here, while column 4, the count, opens
    // only once the type is not 0.
    QTest::newRow("off") << 0 << QList<bool>{false, false, false, false, true, false, false};
    QTest::newRow("signature") << 1 << QList<bool>{false, false, false, false, true, true, false};
    QTest::newRow("random") << 2 << QList<bool>{false, false, false, false, true, true, false};
}

void tst_DeviceRecord::editableColumns()
{
    QFETCH(int, cleanType);
    QFETCH(QList<bool>, editable);
    // The count follows the type, 0 for off and 1 otherwise, so the record is consistent and only
    // the type decides the result.
    const DeviceRecord record = row(cleanType, cleanType ? 1 : 0);
    // The loop goes one step past both ends of the real columns 0 to 4, so out-of-range columns
    // must answer false. The list index is column + 1: column -1 reads entry 0 and column 4 reads
    // entry 5.
    for (int column = -1; column <= 5; ++column)
        QVERIFY2(record.isEditable(column) == editable.at(column + 1), qPrintable(QString::number(column)));
}

void tst_DeviceRecord::shownData_data()
{
    QTest::addColumn<int>("cleanType");
    QTest::addColumn<int>("cleanCount");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    const int display = Qt::DisplayRole;
    const int edit = Qt::EditRole;
    const int tip = Qt::ToolTipRole;
    // QVariant turns a string literal into a QString, so the type check in shownData() asks for a
    // QString here.
    QTest::newRow("device") << 1 << 2 << 0 << display << QVariant("/dev/sda2");
    QTest::newRow("mount, tool tip") << 1 << 2 << 1 << tip << QVariant("/data");
    QTest::newRow("type, edit") << 1 << 2 << 2 << edit << QVariant("ext4");
    QTest::newRow("clean text") << 1 << 2 << 3 << display << QVariant("signature");
    QTest::newRow("clean random tip") << 2 << 2 << 3 << tip << QVariant("random");
    QTest::newRow("clean off text") << 0 << 0 << 3 << display << QVariant("off");
    QTest::newRow("clean edit") << 2 << 2 << 3 << edit << QVariant(2);
    // An unknown type still gives a valid variant holding an empty text. That differs from
    // QVariant(), which stands for no data at all, as in the off-row count below.
    QTest::newRow("unknown type text") << 5 << 1 << 3 << display << QVariant(QString());
    QTest::newRow("count") << 2 << 4 << 4 << display << QVariant(4);
    QTest::newRow("count of off row shown empty") << 0 << 0 << 4 << display << QVariant();
    QTest::newRow("count of off row, tip") << 0 << 0 << 4 << tip << QVariant();
    // The count of an off row is blank for display and tool tip, but the edit role still gives the
    // stored 0.
    QTest::newRow("count of off row, edit") << 0 << 0 << 4 << edit << QVariant(0);
    QTest::newRow("other column") << 1 << 1 << 5 << display << QVariant();
    QTest::newRow("decoration role") << 1 << 1 << 0 << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("user role") << 1 << 1 << 3 << int(Qt::UserRole) << QVariant();
}

void tst_DeviceRecord::shownData()
{
    QFETCH(int, cleanType);
    QFETCH(int, cleanCount);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    const QVariant value = row(cleanType, cleanCount).data(column, role);
    QCOMPARE(value.isValid(), expected.isValid());
    // The types are compared before the values because QVariant can call numbers of different
    // types equal, such as an int 4 and a 64-bit 4. With no data expected, the validity check
    // above is enough.
    if (expected.isValid()) {
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
    }
}

void tst_DeviceRecord::edits_data()
{
    // A sequence of edits "column=value" on a row starting at (type, count),
    // with the results and the row at the end.
    QTest::addColumn<int>("cleanType");
    QTest::addColumn<int>("cleanCount");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QList<bool>>("taken");
    QTest::addColumn<int>("endType");
    QTest::addColumn<int>("endCount");
    // The count starts at 0 and ends at 1 although no edit touches column 4: switching an off row
    // on has to supply a count of 1, or the row would be invalid.
    QTest::newRow("off to random, back off, then signature")
        << 0 << 0 << QStringList{"3=2", "3=0", "3=1"} << QList<bool>{true, true, true} << 1 << 1;
    QTest::newRow("random 5 to off clears the count") << 2 << 5 << QStringList{"3=0"} << QList<bool>{true} << 0 << 0;
    QTest::newRow("random 5 to signature keeps the count")
        << 2 << 5 << QStringList{"3=1"} << QList<bool>{true} << 1 << 5;
    // An off row refuses every count given here, so it can't end up with type 0 beside a count
    // above 0.
    QTest::newRow("count of an off row") << 0 << 0 << QStringList{"4=3", "4=0"} << QList<bool>{false, false} << 0 << 0;
    QTest::newRow("count of a cleaned row to 0 or below")
        << 1 << 2 << QStringList{"4=0", "4=-1", "4=7"} << QList<bool>{false, false, true} << 1 << 7;
    // Setting a value the row already holds is refused, which keeps an edit without effect from
    // marking the row changed.
    QTest::newRow("same values again") << 2 << 3 << QStringList{"3=2", "4=3"} << QList<bool>{false, false} << 2 << 3;
    QTest::newRow("clean 3 or -1") << 1 << 1 << QStringList{"3=3", "3=-1"} << QList<bool>{false, false} << 1 << 1;
    QTest::newRow("other columns") << 0 << 0 << QStringList{"0=1", "1=1", "2=1", "5=1"}
                                   << QList<bool>{false, false, false, false} << 0 << 0;
    QTest::newRow("no number") << 0 << 0 << QStringList{"3=x"} << QList<bool>{false} << 0 << 0;
    QTest::newRow("count above 99 is the editor's limit, not the row's")
        << 1 << 1 << QStringList{"4=150"} << QList<bool>{true} << 1 << 150;
}

void tst_DeviceRecord::edits()
{
    QFETCH(int, cleanType);
    QFETCH(int, cleanCount);
    QFETCH(QStringList, edits);
    QFETCH(QList<bool>, taken);
    DeviceRecord record = row(cleanType, cleanCount);
    bool anyTaken = false;
    for (int i = 0; i < edits.size(); ++i) {
        const QStringList parts = edits.at(i).split(QLatin1Char('='));
        // "x" is passed on as text. Run through toInt() it would become 0, the value the row
        // already has, and be refused for that reason instead of for not being a number.
        const QVariant value
            = parts.at(1) == QLatin1String("x") ? QVariant(QStringLiteral("x")) : QVariant(parts.at(1).toInt());
        const bool took = record.setData(parts.at(0).toInt(), value);
        QVERIFY2(took == taken.at(i), qPrintable(edits.at(i)));
        // The flag only ever goes from false to true, so a refused edit after a taken one must
        // leave the record changed.
        anyTaken = anyTaken || took;
        // A taken value marks the row changed, a refused one does not.
        QCOMPARE(record.isChanged(), anyTaken);
    }
    QTEST(record.cleanType, "endType");
    QTEST(record.cleanCount, "endCount");
}

void tst_DeviceRecord::copyCopiesEveryField()
{
    // Type 2, count 7 and the "Not found" device are values a freshly built record wouldn't hold,
    // so a field left out of the copy shows up as a difference.
    const DeviceRecord original = row(2, 7, QStringLiteral("Not found"));
    const DeviceRecord copy(original);
    QCOMPARE(copy.fsSpec, original.fsSpec);
    QCOMPARE(copy.device, original.device);
    QCOMPARE(copy.mountPoint, original.mountPoint);
    QCOMPARE(copy.fsType, original.fsType);
    QCOMPARE(copy.cleanType, 2);
    QCOMPARE(copy.cleanCount, 7);
    QCOMPARE(DeviceRecord::columnCount(), 5);
    // The sixth entry is one past the last column: header(5) must give an empty text.
    const QStringList headers{"Device", "Mount", "Type", "Clean", "Count", ""};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(DeviceRecord::header(column), headers.at(column));
}

void tst_DeviceRecord::mountPointShownDecoded_data()
{
    QTest::addColumn<QString>("spelled");
    QTest::addColumn<QString>("shown");
    // The doubled backslash puts the escape itself into the string, as it stands in fstab. Octal
    // 040 is 32, a blank; below, 011 is 9, a tab, and 134 is 92, a backslash.
    QTest::newRow("blank") << "/mnt/my\\040disk"
                           << "/mnt/my disk";
    QTest::newRow("tab and backslash") << "/a\\011b\\134c"
                                       << "/a\tb\\c";
    QTest::newRow("no escape") << "/data"
                               << "/data";
    // Only two octal digits follow the backslash before the x, so the text is kept as it is.
    QTest::newRow("not three octal digits") << "/a\\04x"
                                            << "/a\\04x";
    // Bytes that are no text in the locale stay as fstab spells them.
    QTest::newRow("no text") << "/mnt/caf\\351"
                             << "/mnt/caf\\351";
}

void tst_DeviceRecord::mountPointShownDecoded()
{
    QFETCH(QString, spelled);
    DeviceRecord record = row(1, 1);
    record.mountPoint = spelled;
    QTEST(record.data(DeviceRecord::MountColumn, Qt::DisplayRole).toString(), "shown");
    // Decoding is for display only. The field must keep the fstab spelling after data() has run,
    // or a mount point with a blank would no longer match its entry.
    QCOMPARE(record.mountPoint, spelled);
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_DeviceRecord)
#include "tst_devicerecord.moc"
