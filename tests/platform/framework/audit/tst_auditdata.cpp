// The audit element data and its JSON form, the process audit catalogue and
// the check model over its event tree.

#include "auditelementdata.h"
#include "auditeventnode.h"
#include "auditeventtreemodel.h"
#include "elementdatajson.h"
#include "processaudit.h"

#include <QJsonDocument>
#include <QSet>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Checks the audit data type, its JSON reader and writer, the process event catalogue and the
// check model built on that catalogue, with no widget involved. The JSON tests feed text through a
// shared helper and compare the masks, the valid flag and the record of which fields were given.
// The model tests take their tree from the ProcessAudit singleton, find rows by displayed text and
// compare the checks shown with the 64-bit mask behind them. Each test builds its own model, so
// the catalogue is the one object they share and no order between the tests is needed.
class tst_AuditData : public QObject
{
    Q_OBJECT
private slots:
    void jsonRoundTrip();
    void jsonReads_data();
    void jsonReads();
    void auditToString_data();
    void auditToString();
    void catalogue();
    void groupChecks();
    void lockedModelRefusesToggles();
    void deepChecksAreAnnounced();
};

namespace {

// Text that does not parse yields an empty object here, not a parse error. A typo in a row's JSON
// therefore shows up as the reader's verdict on an object without members. The caller owns the
// result, which is null when the data is refused.
std::unique_ptr<ElementData> fromJson(const QByteArray &json, QString *error)
{
    return std::unique_ptr<ElementData>(ElementDataJson::fromJson(QJsonDocument::fromJson(json).object(), error));
}

// Searches one level only and returns the first row whose display text matches. With no match the
// result is an invalid index, and an invalid index used as the next parent means the top level, so
// callers should check validity before trusting a chained lookup.
QModelIndex childIndex(const QAbstractItemModel &model, const QModelIndex &parent, const QString &text)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        if (index.data().toString() == text)
            return index;
    }
    return QModelIndex();
}

} // namespace

void tst_AuditData::jsonRoundTrip()
{
    AuditElementData data(QStringLiteral("alice"));
    // Bits 63 and 0 are set together on purpose: a double holds 53 significant bits, so this mask
    // could not pass through a JSON number unharmed. The hex text expected below keeps both ends.
    data.setSuccessAudit(0x8000000000000001ULL);
    data.setFailAudit(0x3);
    data.setValid(false);
    data.setProperty(QStringLiteral("auditdSupport"), true);
    const QJsonObject json = ElementDataJson::toJson(data);
    QCOMPARE(json.value("kind").toString(), QStringLiteral("AuditElementData"));
    QCOMPARE(json.value("successAudit").toString(), QStringLiteral("0x8000000000000001"));
    QCOMPARE(json.value("failAudit").toString(), QStringLiteral("0x3"));
    // The fallback is true, so a missing or non-boolean member fails the comparison instead of
    // passing as false.
    QCOMPARE(json.value("valid").toBool(true), false);

    QString error;
    const std::unique_ptr<ElementData> back(ElementDataJson::fromJson(json, &error));
    const auto *audit = dynamic_cast<const AuditElementData *>(back.get());
    QVERIFY2(audit, qPrintable(error));
    QCOMPARE(audit->name(), QStringLiteral("alice"));
    QCOMPARE(audit->successAudit(), 0x8000000000000001ULL);
    QCOMPARE(audit->failAudit(), 0x3ULL);
    QCOMPARE(audit->isValid(), false);
    QCOMPARE(audit->property("auditdSupport").toBool(), true);
    // The name is not among the counted fields: the "strings" row of jsonReads gives no name and
    // still expects AllFields.
    QCOMPARE(audit->givenFields(), int(AuditElementData::AllFields));
    // A copy made by a task keeps every field.
    const std::unique_ptr<ElementData> copy(audit->clone());
    // Comparing the JSON of the copy with the first JSON covers name, masks, flag and properties
    // at once, so a field that clone() dropped would show here.
    QCOMPARE(ElementDataJson::toJson(*copy), json);
}

void tst_AuditData::jsonReads_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint64>("success");
    QTest::addColumn<quint64>("failure");
    QTest::addColumn<bool>("valid");
    // Tells a field that was left out from one given with its default value. The masks alone
    // cannot, since both cases read as 0.
    QTest::addColumn<int>("given");

    // Held as an int because QTest matches the type streamed into a row against the type of its
    // column, and the "given" column is int.
    const int all = AuditElementData::AllFields;
    QTest::newRow("strings") << QByteArray(
        R"({"kind":"AuditElementData","successAudit":"0x1f","failAudit":"0X2","valid":true})")
                             << true << quint64(0x1f) << quint64(2) << true << all;
    QTest::newRow("numbers") << QByteArray(
        R"({"kind":"AuditElementData","successAudit":257,"failAudit":0,"valid":false})")
                             << true << quint64(257) << quint64(0) << false << all;
    // The masks left out read as 0 but are not flagged as given, so a consumer can leave its own
    // masks in place.
    QTest::newRow("only valid") << QByteArray(R"({"kind":"AuditElementData","valid":false})") << true << quint64(0)
                                << quint64(0) << false << int(AuditElementData::ValidField);
    // With "valid" left out the data reads as valid, though the flag is not counted as given.
    QTest::newRow("only a mask") << QByteArray(R"({"kind":"AuditElementData","failAudit":"0x4"})") << true << quint64(0)
                                 << quint64(4) << true << int(AuditElementData::FailAuditField);
    // Text needs the 0x prefix. A bare "17" could be meant as decimal or hex, so it is refused,
    // while the JSON number 257 above is taken as it stands.
    QTest::newRow("decimal text") << QByteArray(R"({"kind":"AuditElementData","successAudit":"17"})") << false
                                  << quint64(0) << quint64(0) << true << 0;
    QTest::newRow("negative") << QByteArray(R"({"kind":"AuditElementData","failAudit":-1})") << false << quint64(0)
                              << quint64(0) << true << 0;
    QTest::newRow("fraction") << QByteArray(R"({"kind":"AuditElementData","failAudit":1.5})") << false << quint64(0)
                              << quint64(0) << true << 0;
    QTest::newRow("not hex") << QByteArray(R"({"kind":"AuditElementData","successAudit":"0xzz"})") << false
                             << quint64(0) << quint64(0) << true << 0;
    QTest::newRow("bool mask") << QByteArray(R"({"kind":"AuditElementData","successAudit":true})") << false
                               << quint64(0) << quint64(0) << true << 0;
    QTest::newRow("text valid") << QByteArray(R"({"kind":"AuditElementData","valid":"no"})") << false << quint64(0)
                                << quint64(0) << true << 0;
    // Event names as the page shows them, and the rest as auditToString()
    // writes it.
    QTest::newRow("event names") << QByteArray(
        R"({"kind":"AuditElementData","successAudit":["open","create"],"failAudit":["ipc"]})")
                                 << true << quint64(0x3) << (quint64(1) << 25) << true
                                 << int(AuditElementData::SuccessAuditField | AuditElementData::FailAuditField);
    // Names and hex text may be mixed in one list: exec is 0x100, and with 0x80000000 added the
    // mask is 0x80000100.
    QTest::newRow("names and unnamed bits")
        << QByteArray(R"({"kind":"AuditElementData","failAudit":["exec","0x80000000"]})") << true << quint64(0)
        << quint64(0x80000100) << true << int(AuditElementData::FailAuditField);
    // An empty list is a mask of 0 that was given, unlike a member that is absent.
    QTest::newRow("no names") << QByteArray(R"({"kind":"AuditElementData","failAudit":[]})") << true << quint64(0)
                              << quint64(0) << true << int(AuditElementData::FailAuditField);
    QTest::newRow("misspelt name") << QByteArray(R"({"kind":"AuditElementData","failAudit":["open","crate"]})") << false
                                   << quint64(0) << quint64(0) << true << 0;
    QTest::newRow("a number in the list") << QByteArray(R"({"kind":"AuditElementData","failAudit":[1]})") << false
                                          << quint64(0) << quint64(0) << true << 0;
    // An unknown member is an error, not something to skip: otherwise a misspelt mask would
    // silently count as left out.
    QTest::newRow("misspelt member") << QByteArray(R"({"kind":"AuditElementData","sucessAudit":"0x1"})") << false
                                     << quint64(0) << quint64(0) << true << 0;
}

void tst_AuditData::jsonReads()
{
    // Only these two columns are fetched by hand. QTEST looks up the rest by name further down, so
    // on refused rows their values are mere fillers that are not compared.
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    QString error;
    const std::unique_ptr<ElementData> data = fromJson(json, &error);
    QCOMPARE(bool(data), accepted);
    if (!accepted) {
        QVERIFY(!error.isEmpty());
        // The error names what is wrong.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // The tags double as switches here. Renaming one of these rows in the data function would
        // silently drop its check of the message.
        if (tag == QLatin1String("misspelt name"))
            QVERIFY2(error.contains(QLatin1String("names no audit event: crate")), qPrintable(error));
        if (tag == QLatin1String("misspelt member"))
            QCOMPARE(error, QStringLiteral("AuditElementData has no member \"sucessAudit\"; its members are "
                                           "failAudit, kind, name, properties, successAudit, valid"));
        return;
    }
    const auto *audit = dynamic_cast<const AuditElementData *>(data.get());
    QVERIFY(audit);
    QTEST(audit->successAudit(), "success");
    QTEST(audit->failAudit(), "failure");
    QTEST(audit->isValid(), "valid");
    QTEST(audit->givenFields(), "given");
}

void tst_AuditData::auditToString_data()
{
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << quint64(0) << "";
    QTest::newRow("one") << quint64(0x1) << "open";
    QTest::newRow("in bit order") << quint64(0x101) << "open,exec";
    QTest::newRow("last event") << (quint64(1) << 25) << "ipc";
    QTest::newRow("unnamed bits") << quint64(0x80000001) << "open,0x80000000";
    // Named bits come first and the remainder follows as a single hex number: 0x100000003 less
    // open (1) and create (2) leaves 0x100000000.
    QTest::newRow("above 32 bits") << quint64(0x100000003ULL) << "open,create,0x100000000";
    // These are bits 26 to 31, just above the last named event, so the text has no names and no
    // leading comma.
    QTest::newRow("only unnamed") << quint64(0xfc000000) << "0xfc000000";
}

void tst_AuditData::auditToString()
{
    QFETCH(quint64, mask);
    QFETCH(QString, text);
    QCOMPARE(ProcessAudit::instance()->auditToString(mask), text);
}

void tst_AuditData::catalogue()
{
    const ProcessAudit *audit = ProcessAudit::instance();
    QCOMPARE(ProcessAudit::instance(), audit);
    // The database keeps 32 bits: every event fits, each bit once, and the
    // names keep log texts ("u:<success>:<failure>") readable.
    QSet<int> bits;
    QSet<QString> names;
    int events = 0;
    for (const ProcessAudit::Group &group : audit->groups()) {
        QVERIFY(!group.entries.isEmpty());
        for (const ProcessAudit::Entry &entry : group.entries) {
            ++events;
            // Entry::bit is a position from 0 to 31, whereas the bit member of the listed events
            // below is a mask: position 0 there is the value 1.
            QVERIFY2(entry.bit >= 0 && entry.bit < 32, entry.name);
            QVERIFY2(!bits.contains(entry.bit), entry.name);
            bits.insert(entry.bit);
            const QString name = QLatin1String(entry.name);
            // A comma separates names in auditToString() and 0x marks the unnamed rest, so a name
            // holding either would make the text ambiguous to read back.
            QVERIFY2(!name.isEmpty() && !name.contains(':') && !name.contains(',') && !name.startsWith("0x"),
                     entry.name);
            QVERIFY(!names.contains(name));
            names.insert(name);
        }
    }
    // The lower bound also guards first() and last() below, which must not be called on an empty
    // list.
    QVERIFY(events > 0 && events <= 32);
    // Bits 0 to 25 without a gap. Adding an event to the catalogue means changing this number, the
    // check on the last event and the rows here that treat bit 26 and up as unnamed.
    QCOMPARE(audit->knownMask(), quint64(0x3ffffff));
    // The events the console's base lists, one per bit, in bit order.
    const QList<Audit::Event> listed = audit->events();
    QCOMPARE(listed.size(), events);
    QCOMPARE(listed.first().bit, quint64(1));
    QCOMPARE(listed.first().name, QStringLiteral("open"));
    QCOMPARE(listed.first().text, QStringLiteral("Open a file"));
    QCOMPARE(listed.last().bit, quint64(1) << 25);

    // The tree: the top node, one node per group, one per event.
    AuditEventNode *root = audit->auditRootNode();
    // The same node must come back each time, because several models are given this tree as their
    // root.
    QCOMPARE(audit->auditRootNode(), root);
    QCOMPARE(root->childNodes().size(), audit->groups().size());
    QCOMPARE(root->mask(), audit->knownMask());
    // The child list holds nodes of a more general type, so the cast can give null; the next check
    // catches that before the node is used.
    const auto *files = qobject_cast<AuditEventNode *>(root->childNodes().first());
    QVERIFY(files && !files->isEvent());
    QCOMPARE(files->text(), QStringLiteral("Files"));
    const auto *open = qobject_cast<AuditEventNode *>(files->childNodes().first());
    QVERIFY(open && open->isEvent());
    QCOMPARE(open->name(), QStringLiteral("open"));
    QCOMPARE(open->mask(), quint64(1));
}

void tst_AuditData::groupChecks()
{
    AuditEventTreeModel model;
    model.setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    // The root node itself is the single top row, with the groups below it and the events one
    // level further down.
    QCOMPARE(model.rowCount(), 1);
    const QModelIndex root = model.index(0, 0);
    const QModelIndex files = childIndex(model, root, QStringLiteral("Files"));
    const QModelIndex processes = childIndex(model, root, QStringLiteral("Processes"));
    const QModelIndex open = childIndex(model, files, QStringLiteral("Open a file"));
    QVERIFY(files.isValid() && processes.isValid() && open.isValid());
    QCOMPARE(open.data(Qt::ToolTipRole).toString(), QStringLiteral("open"));

    // Bit 31 names no event: it stays whatever the user toggles.
    model.setCheckedMask(0x80000001);
    QCOMPARE(open.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(files.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QCOMPARE(processes.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(root.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
    QVERIFY(model.flags(open) & Qt::ItemIsUserCheckable);

    QSignalSpy edited(&model, &OneCheckTreeNodeModel::checkedMaskEdited);
    // A click on a partly checked group checks all its events.
    QVERIFY(model.setData(files, Qt::Checked, Qt::CheckStateRole));
    // Files covers bits 0 to 7: 0x80000001 with 0xff added gives 0x800000ff. Unchecking open then
    // clears bit 0, and unchecking the root clears the remaining named bits, which leaves bit 31.
    QCOMPARE(model.checkedMask(), quint64(0x800000ff));
    QCOMPARE(files.data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(model.setData(open, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.checkedMask(), quint64(0x800000fe));
    QVERIFY(model.setData(root, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model.checkedMask(), quint64(0x80000000));
    // One signal for each setData() call, however many checks the click changed. The signal
    // carries the whole mask, with bit 31 included.
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.last().first().toULongLong(), 0x80000000ULL);
}

void tst_AuditData::lockedModelRefusesToggles()
{
    AuditEventTreeModel model;
    model.setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    model.setCheckedMask(0x1);
    model.setCheckable(false);
    const QModelIndex files = childIndex(model, model.index(0, 0), QStringLiteral("Files"));
    // A locked row has no flags at all, not even enabled, so it can be neither selected nor
    // toggled in a view.
    QCOMPARE(model.flags(files), Qt::NoItemFlags);
    // The model must refuse by itself as well, since setData() can be called without asking for
    // the flags first.
    QVERIFY(!model.setData(files, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(model.checkedMask(), quint64(0x1));
    // The checks are still shown.
    QCOMPARE(files.data(Qt::CheckStateRole).toInt(), int(Qt::PartiallyChecked));
}

void tst_AuditData::deepChecksAreAnnounced()
{
    // A new mask changes checks below the top row: the views must hear of
    // every level, or they keep showing the old checks.
    AuditEventTreeModel model;
    model.setRootNode(ProcessAudit::instance()->auditRootNode(), false, 0);
    const QModelIndex files = childIndex(model, model.index(0, 0), QStringLiteral("Files"));
    const QModelIndex open = childIndex(model, files, QStringLiteral("Open a file"));
    // The spy has to exist before the mask is set, or the signals under test would be missed.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCheckedMask(0x1);
    bool openAnnounced = false;
    for (const QList<QVariant> &arguments : qAsConst(changed)) {
        const QModelIndex first = arguments.at(0).toModelIndex();
        const QModelIndex last = arguments.at(1).toModelIndex();
        // A dataChanged range covers rows under one parent only. A range for the top row or for
        // the groups does not count for "Open a file", so the parent is compared before the rows.
        if (first.parent() == open.parent() && first.row() <= open.row() && last.row() >= open.row())
            openAnnounced = true;
    }
    QVERIFY(openAnnounced);
}

// The models need no widgets, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_AuditData)
#include "tst_auditdata.moc"
