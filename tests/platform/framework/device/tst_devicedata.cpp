/*
 * Checks the rule and device data types: their inheritance, copying, JSON form and the naming of
 * audit masks. sampleRecord() supplies one fully filled record, and the cast, copy and round-trip
 * tests compare against its values. ElementDataJson takes that record to JSON and back, so a
 * member lost in either direction shows as a difference. The badJson and auditToString tests run
 * once for each row of their _data methods, which pair an input with the exact expected text.
 */
#include "deviceheavyelementdata.h"
#include "elementdatajson.h"
#include "expressionrecord.h"
#include "fileaudit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <memory>

namespace {

// Returned by value, so the tests also rely on the expressions surviving a copy or move. Several
// tests repeat these values as literals: changing one here means changing it there too.
DeviceHeavyElementData sampleRecord()
{
    DeviceHeavyElementData data;
    // Non-ASCII letters and embedded quotes have to pass through JSON escaping unchanged.
    data.setName(QStringLiteral("Флешки \"отдела\""));
    data.setEnabled(true);
    data.setUser(QStringLiteral("alice"));
    data.setGroup(QStringLiteral("plugdev"));
    // The leading zero makes this octal: 0660 is 432 in decimal, and that is the number the JSON
    // member holds.
    data.setMode(0660);
    data.setDescription(QStringLiteral("two\nlines"));
    // fromString() returns null for a text it refuses, so both texts here must be valid ones.
    // Their order matters too, as jsonForms() looks for the ENV expression at index 1.
    data.appendExpression(ExpressionRecord::fromString(QStringLiteral("SUBSYSTEM==\"usb\"")));
    data.appendExpression(ExpressionRecord::fromString(QStringLiteral("ENV{ID_SERIAL}!=\"x*\"")));
    data.setLevel(2);
    // Bits 63, 2 and 0. A JSON number read as a double keeps 53 significant bits, so the low bits
    // would be lost unless the mask travels as text.
    data.setCategories(0x8000000000000005ULL);
    // Thirty-three set bits, one more than a 32-bit integer holds, so narrowing anywhere on the
    // way would show.
    data.setSuccessAudit(0x1ffffffffULL);
    data.setFailAudit(0x3);
    data.setRules({QStringLiteral("usb storage")});
    return data;
}

// Turns the expressions into their texts, so that two records can be compared by content although
// their expression objects have different addresses.
QStringList expressionTexts(const RuleHeavyElementData &data)
{
    QStringList texts;
    // The list holds Record pointers, and the static cast is unchecked. It is valid because the
    // records given to this helper hold ExpressionRecord objects.
    for (const Record *record : data.expressions())
        texts.append(static_cast<const ExpressionRecord *>(record)->toString());
    return texts;
}

// Malformed text yields an empty object here, not an error, so a typing mistake in a literal shows
// only in the checks that follow.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class tst_DeviceData : public QObject
{
    Q_OBJECT

private slots:
    void kindsAndCasts();
    void copiesOwnTheirExpressions();
    void lightPartCopiedFromHeavy();
    void recordJsonRoundTrip();
    void jsonForms();
    void badJson_data();
    void badJson();
    void auditToString_data();
    void auditToString();
};

void tst_DeviceData::kindsAndCasts()
{
    const DeviceHeavyElementData heavy = sampleRecord();
    // This conversion compiles only while the heavy device type has a single, unambiguous
    // ElementData base, though it is reached through both the rule and the device types.
    const ElementData &base = heavy;
    QCOMPARE(base.kind(), QStringLiteral("DeviceHeavyElementData"));
    // The casts start from the base reference, so they test the real type of the object. A missing
    // or ambiguous base would give null.
    QVERIFY(dynamic_cast<const DeviceLightElementData *>(&base));
    QVERIFY(dynamic_cast<const RuleHeavyElementData *>(&base));
    QVERIFY(dynamic_cast<const RuleLightElementData *>(&base));
    QCOMPARE(RuleLightElementData().kind(), QStringLiteral("RuleLightElementData"));
    QCOMPARE(RuleHeavyElementData().kind(), QStringLiteral("RuleHeavyElementData"));
    QCOMPARE(DeviceLightElementData().kind(), QStringLiteral("DeviceLightElementData"));
    // The one enabled flag, whichever way it is reached.
    QVERIFY(static_cast<const RuleHeavyElementData &>(heavy).isEnabled());
    QVERIFY(static_cast<const DeviceLightElementData &>(heavy).isEnabled());
}

void tst_DeviceData::copiesOwnTheirExpressions()
{
    auto original = std::make_unique<DeviceHeavyElementData>(sampleRecord());
    // clone() is called through the heavy type but held as ElementData, so deleting it has to work
    // through the base pointer.
    const std::unique_ptr<ElementData> clone(original->clone());
    DeviceHeavyElementData assigned;
    // Assignment to an existing object is a separate path from cloning, so both are tried.
    assigned = *original;
    // The texts are taken now, because the original is gone when they are compared.
    const QStringList texts = expressionTexts(*original);
    // Different addresses show that the assigned record has its own expression objects and does
    // not share the pointers.
    QVERIFY(original->expressions().first() != assigned.expressions().first());
    // Destroying the source before reading the copies is the point of the test: a shared
    // expression would now be a dangling pointer.
    original.reset();
    const auto *copy = dynamic_cast<const DeviceHeavyElementData *>(clone.get());
    QVERIFY(copy);
    QCOMPARE(expressionTexts(*copy), texts);
    QCOMPARE(expressionTexts(assigned), texts);
    QCOMPARE(copy->rules(), QStringList{QStringLiteral("usb storage")});
    QCOMPARE(copy->categories(), 0x8000000000000005ULL);
}

void tst_DeviceData::lightPartCopiedFromHeavy()
{
    const DeviceHeavyElementData heavy = sampleRecord();
    DeviceLightElementData node;
    // Only the light part of the record is taken over. The target stays a light object and reports
    // its own kind, not that of the source.
    node = heavy;
    QCOMPARE(node.kind(), QStringLiteral("DeviceLightElementData"));
    QCOMPARE(node.name(), heavy.name());
    QVERIFY(node.isEnabled());
    QCOMPARE(node.user(), QStringLiteral("alice"));
    QCOMPARE(node.group(), QStringLiteral("plugdev"));
    QCOMPARE(node.mode(), 0660);
}

void tst_DeviceData::recordJsonRoundTrip()
{
    const DeviceHeavyElementData data = sampleRecord();
    const QJsonObject json = ElementDataJson::toJson(data);
    QString error;
    // fromJson() hands over a new object that the caller must delete, and null on failure with the
    // reason in the error text.
    const std::unique_ptr<ElementData> back(ElementDataJson::fromJson(json, &error));
    QVERIFY2(back, qPrintable(error));
    const auto *record = dynamic_cast<const DeviceHeavyElementData *>(back.get());
    QVERIFY(record);
    QCOMPARE(record->name(), data.name());
    QVERIFY(record->isEnabled());
    QCOMPARE(record->user(), data.user());
    QCOMPARE(record->group(), data.group());
    QCOMPARE(record->mode(), 0660);
    QCOMPARE(record->description(), data.description());
    // Compared as texts, since the record read back has newly made expressions.
    QCOMPARE(expressionTexts(*record), expressionTexts(data));
    QCOMPARE(record->level(), 2);
    QCOMPARE(record->categories(), data.categories());
    QCOMPARE(record->successAudit(), data.successAudit());
    QCOMPARE(record->failAudit(), data.failAudit());
    QCOMPARE(record->rules(), data.rules());
}

// The members as the scripting interface names them.
void tst_DeviceData::jsonForms()
{
    const QJsonObject record = ElementDataJson::toJson(sampleRecord());
    QCOMPARE(record.value("kind").toString(), QStringLiteral("DeviceHeavyElementData"));
    QCOMPARE(record.value("enabled").toBool(), true);
    QCOMPARE(record.value("mode").toInt(), 0660);
    // Masks are written as lower-case hex text with a 0x prefix, while the mode above is a plain
    // number.
    QCOMPARE(record.value("categories").toString(), QStringLiteral("0x8000000000000005"));
    QCOMPARE(record.value("successAudit").toString(), QStringLiteral("0x1ffffffff"));
    QCOMPARE(record.value("failAudit").toString(), QStringLiteral("0x3"));
    QCOMPARE(record.value("expressions").toArray().at(1).toString(), QStringLiteral("ENV{ID_SERIAL}!=\"x*\""));
    QCOMPARE(record.value("rules").toArray().at(0).toString(), QStringLiteral("usb storage"));

    RuleHeavyElementData rule;
    rule.setName(QStringLiteral("r"));
    rule.setDescription(QStringLiteral("d"));
    rule.appendExpression(ExpressionRecord::fromString(QStringLiteral("KERNEL==\"sd*\"")));
    const QJsonObject ruleJson = ElementDataJson::toJson(rule);
    QCOMPARE(ruleJson.value("kind").toString(), QStringLiteral("RuleHeavyElementData"));
    // The default of true makes this check stricter: a missing member would give true, so it
    // passes only if "enabled" is really written as false.
    QCOMPARE(ruleJson.value("enabled").toBool(true), false);
    QCOMPARE(ruleJson.value("description").toString(), QStringLiteral("d"));
    QCOMPARE(ruleJson.value("expressions").toArray().size(), 1);
    // A rule without a device part must not gain device members.
    QVERIFY(!ruleJson.contains("user"));

    // The light data (a list's row) has the light members of the record,
    // as the record writes them.
    DeviceHeavyElementData full;
    full.setName(QStringLiteral("disk"));
    full.setEnabled(true);
    full.setUser(QStringLiteral("bob"));
    full.setGroup(QStringLiteral("disk"));
    full.setMode(0640);
    const DeviceLightElementData light = full;
    const QJsonObject lightJson = ElementDataJson::toJson(light);
    const QJsonObject recordJson = ElementDataJson::toJson(full);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and must stay so
    // when a member is added.
    QCOMPARE(lightJson.keys(), QStringList({"enabled", "group", "kind", "mode", "name", "properties", "user"}));
    QCOMPARE(lightJson.value("kind").toString(), QStringLiteral("DeviceLightElementData"));
    QCOMPARE(lightJson.value("mode").toInt(), 0640);
    for (const QString &key : lightJson.keys()) {
        // The kind names the type itself, so it is the one member that differs between the light
        // and the full form.
        if (key != QLatin1String("kind"))
            QCOMPARE(lightJson.value(key), recordJson.value(key));
    }

    // An octal text is taken for the mode as well as a number.
    const std::unique_ptr<ElementData> octal(
        ElementDataJson::fromJson(parse(R"({"kind":"DeviceHeavyElementData","name":"x","mode":"0644"})")));
    QVERIFY(octal);
    // The text "0644" is read in base 8, giving 420. Read as decimal it would give 644 and fail
    // here.
    QCOMPARE(dynamic_cast<DeviceLightElementData *>(octal.get())->mode(), 0644);

    // Audit masks as the names of the events the page shows.
    const std::unique_ptr<ElementData> named(ElementDataJson::fromJson(
        parse(R"({"kind":"DeviceHeavyElementData","successAudit":["open","write"],"failAudit":["umount","0x400"]})")));
    QVERIFY(named);
    const auto *audited = dynamic_cast<DeviceHeavyElementData *>(named.get());
    // Names are combined by their bits: open is 0x1 and write is 0x8, together 0x9.
    QCOMPARE(audited->successAudit(), quint64(0x9));
    // A list may mix names with hex texts: umount is 0x200, and with 0x400 it makes 0x600.
    QCOMPARE(audited->failAudit(), quint64(0x600));
}

void tst_DeviceData::badJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("bad expression") << QByteArray(
        R"({"kind":"DeviceHeavyElementData","expressions":["SUBSYSTEM==usb"]})")
                                    << QStringLiteral("\"SUBSYSTEM==usb\" is not a valid expression");
    // The syntax is correct here, but the key is refused, so a rule cannot bring in a program
    // through JSON. The text is quoted in the message without escaping.
    QTest::newRow("rule with a program") << QByteArray(
        R"({"kind":"RuleHeavyElementData","expressions":["PROGRAM==\"x\""]})")
                                         << QStringLiteral("\"PROGRAM==\"x\"\" is not a valid expression");
    QTest::newRow("expression not a text") << QByteArray(R"({"kind":"RuleHeavyElementData","expressions":[1]})")
                                           << QStringLiteral("\"expressions\" must be a list of texts");
    // The number 1 is not converted to true; a flag has to be a JSON boolean.
    QTest::newRow("enabled a number") << QByteArray(R"({"kind":"RuleLightElementData","enabled":1})")
                                      << QStringLiteral("\"enabled\" must be true or false");
    // The digits 8 and 9 do not exist in base 8, so the whole text is refused, not cut off after
    // 06.
    QTest::newRow("mode not octal") << QByteArray(R"({"kind":"DeviceLightElementData","mode":"0689"})")
                                    << QStringLiteral("\"mode\" must be a number or a text of octal digits");
    QTest::newRow("level a fraction") << QByteArray(R"({"kind":"DeviceHeavyElementData","level":1.5})")
                                      << QStringLiteral("\"level\" must be a whole number");
    // Without the 0x prefix the text is refused, since 12 could be meant as decimal or hex.
    QTest::newRow("mask not hex")
        << QByteArray(R"({"kind":"DeviceHeavyElementData","successAudit":"12"})")
        << QStringLiteral("\"successAudit\" must be a \"0x...\" text, a number or a list of event names");
    // One wrong name fails the whole list even though "open" is valid. The message lists the known
    // events in bit order.
    QTest::newRow("no such event") << QByteArray(R"({"kind":"DeviceHeavyElementData","failAudit":["open","opne"]})")
                                   << QStringLiteral("\"failAudit\" names no audit event: opne (events: "
                                                     "open,create,read,write,exec,delete,chmod,chown,mount,umount)");
    // Unknown members are errors, so a misspelt name is not silently dropped. The valid members
    // are listed alphabetically.
    QTest::newRow("misspelt member") << QByteArray(R"({"kind":"RuleHeavyElementData","expresions":[]})")
                                     << QStringLiteral("RuleHeavyElementData has no member \"expresions\"; its members "
                                                       "are description, enabled, expressions, kind, name, properties");
    QTest::newRow("rules not a list") << QByteArray(R"({"kind":"DeviceHeavyElementData","rules":"r"})")
                                      << QStringLiteral("\"rules\" must be a list of texts");
}

void tst_DeviceData::badJson()
{
    QFETCH(QByteArray, json);
    QString error;
    // Each row must be well-formed JSON: a syntax error would leave an empty object and never
    // reach the member being tested.
    const std::unique_ptr<ElementData> data(ElementDataJson::fromJson(QJsonDocument::fromJson(json).object(), &error));
    QVERIFY(!data);
    QTEST(error, "error");
}

void tst_DeviceData::auditToString_data()
{
    QTest::addColumn<quint64>("mask");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << quint64(0) << QString();
    QTest::newRow("one") << quint64(0x1) << QStringLiteral("open");
    // 0x208 is 0x200 and 0x8. The names come out from the lowest bit up, so write stands before
    // umount.
    QTest::newRow("bit order") << quint64(0x208) << QStringLiteral("write,umount");
    QTest::newRow("all known") << quint64(0x3ff)
                               << QStringLiteral("open,create,read,write,exec,delete,chmod,chown,mount,umount");
    // 0x80000401 less the 0x1 of open leaves 0x80000400. Bits without a name are gathered into one
    // hex text at the end, so nothing in the mask is hidden.
    QTest::newRow("unknown bits") << quint64(0x80000401) << QStringLiteral("open,0x80000400");
}

void tst_DeviceData::auditToString()
{
    QFETCH(quint64, mask);
    QTEST(FileAudit::instance()->auditToString(mask), "text");
}

QTEST_GUILESS_MAIN(tst_DeviceData)
#include "tst_devicedata.moc"
