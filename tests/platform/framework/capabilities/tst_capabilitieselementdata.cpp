/*
 * Checks that the capability data, two 64-bit masks and a valid flag, survives copying and the
 * trip through JSON unchanged, and that badly written JSON is refused. The copying and round-trip
 * tests set the values through the setters and read them back from a new object of the same class.
 * The reading tests take rows of JSON without a kind, add it, and pass the object to
 * ElementDataJson, which returns either new data owned by the caller or null with an error text.
 */
#include "capabilitieselementdata.h"
#include "elementdatajson.h"

#include <QJsonDocument>
#include <QtTest>

#include <memory>

class tst_CapabilitiesElementData : public QObject
{
    Q_OBJECT
private slots:
    void initialValuesAndCopies();
    void jsonRoundTrip();
    void jsonAccepts_data();
    void jsonAccepts();
    void jsonRefuses_data();
    void jsonRefuses();
};

// A new object is valid with both masks empty. The copy is made through the base class, so the
// cast also proves that clone() keeps the real type.
void tst_CapabilitiesElementData::initialValuesAndCopies()
{
    const CapabilitiesElementData fresh;
    QVERIFY(fresh.isValid());
    QCOMPARE(fresh.linuxCapabilities(), 0ULL);
    QCOMPARE(fresh.velcorCapabilities(), 0ULL);

    CapabilitiesElementData data(QStringLiteral("alice"));
    // Both masks have bits above the lower 32, so a copy that went through a 32-bit value would
    // show.
    data.setLinuxCapabilities(0x8000000000003000ULL);
    data.setVelcorCapabilities(0x100000001ULL);
    data.setValid(false);
    const std::unique_ptr<ElementData> clone(data.clone());
    const auto *copy = dynamic_cast<const CapabilitiesElementData *>(clone.get());
    QVERIFY(copy);
    QCOMPARE(copy->kind(), QStringLiteral("CapabilitiesElementData"));
    QCOMPARE(copy->name(), QStringLiteral("alice"));
    QCOMPARE(copy->linuxCapabilities(), 0x8000000000003000ULL);
    QCOMPARE(copy->velcorCapabilities(), 0x100000001ULL);
    QVERIFY(!copy->isValid());
}

void tst_CapabilitiesElementData::jsonRoundTrip()
{
    CapabilitiesElementData data(QStringLiteral("bob"));
    // All 64 bits are set: the largest value the text form must carry, and one that a double
    // cannot hold exactly.
    data.setLinuxCapabilities(0xffffffffffffffffULL);
    data.setVelcorCapabilities(0x100000001ULL);
    data.setValid(false);

    const QJsonObject json = ElementDataJson::toJson(data);
    QCOMPARE(json.value("kind").toString(), QStringLiteral("CapabilitiesElementData"));
    QCOMPARE(json.value("name").toString(), QStringLiteral("bob"));
    QCOMPARE(json.value("linuxCapabilities").toString(), QStringLiteral("0xffffffffffffffff"));
    QCOMPARE(json.value("velcorCapabilities").toString(), QStringLiteral("0x100000001"));
    // The fallback is true, so a missing flag cannot pass for false.
    QCOMPARE(json.value("valid").toBool(true), false);

    QString error;
    const std::unique_ptr<ElementData> back(ElementDataJson::fromJson(json, &error));
    const auto *read = dynamic_cast<const CapabilitiesElementData *>(back.get());
    // The cast is null for a refused read as well as for another type, and the error text explains
    // the first case.
    QVERIFY2(read, qPrintable(error));
    QCOMPARE(read->name(), QStringLiteral("bob"));
    QCOMPARE(read->linuxCapabilities(), 0xffffffffffffffffULL);
    QCOMPARE(read->velcorCapabilities(), 0x100000001ULL);
    QVERIFY(!read->isValid());
}

void tst_CapabilitiesElementData::jsonAccepts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qulonglong>("linuxSet");
    QTest::addColumn<qulonglong>("velcorSet");
    QTest::addColumn<bool>("valid");
    QTest::newRow("strings") << QByteArray(R"({"linuxCapabilities": "0x3000", "velcorCapabilities": "0X1"})")
                             << 0x3000ULL << 0x1ULL << true;
    // 12288 is 0x3000, so the number and the text above must read the same.
    QTest::newRow("numbers") << QByteArray(R"({"linuxCapabilities": 12288, "velcorCapabilities": 0})") << 0x3000ULL
                             << 0x0ULL << true;
    // What is left out keeps the initial value.
    QTest::newRow("only valid") << QByteArray(R"({"valid": false})") << 0x0ULL << 0x0ULL << false;
}

void tst_CapabilitiesElementData::jsonAccepts()
{
    QFETCH(QByteArray, json);
    QFETCH(qulonglong, linuxSet);
    QFETCH(qulonglong, velcorSet);
    QFETCH(bool, valid);
    QJsonObject object = QJsonDocument::fromJson(json).object();
    // The kind is added here for all rows, because the reader needs it to choose the class to
    // build.
    object.insert("kind", "CapabilitiesElementData");
    QString error;
    const std::unique_ptr<ElementData> data(ElementDataJson::fromJson(object, &error));
    const auto *capabilities = dynamic_cast<const CapabilitiesElementData *>(data.get());
    QVERIFY2(capabilities, qPrintable(error));
    QCOMPARE(capabilities->linuxCapabilities(), linuxSet);
    QCOMPARE(capabilities->velcorCapabilities(), velcorSet);
    QCOMPARE(capabilities->isValid(), valid);
}

// Each row has one bad field, and the second column names the field that the error must mention.
void tst_CapabilitiesElementData::jsonRefuses_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::newRow("decimal text") << QByteArray(R"({"linuxCapabilities": "12288"})") << "linuxCapabilities";
    QTest::newRow("not hexadecimal") << QByteArray(R"({"velcorCapabilities": "0xzz"})") << "velcorCapabilities";
    // A prefix with no digits after it is an error, not zero.
    QTest::newRow("bare prefix") << QByteArray(R"({"velcorCapabilities": "0x"})") << "velcorCapabilities";
    // A one followed by sixteen zeros is 2 to the power of 64, one more than the largest mask. It
    // must be refused, not cut down to 0.
    QTest::newRow("wider than 64 bits") << QByteArray(R"({"linuxCapabilities": "0x10000000000000000"})")
                                        << "linuxCapabilities";
    QTest::newRow("negative") << QByteArray(R"({"linuxCapabilities": -1})") << "linuxCapabilities";
    QTest::newRow("fraction") << QByteArray(R"({"velcorCapabilities": 1.5})") << "velcorCapabilities";
    QTest::newRow("list") << QByteArray(R"({"linuxCapabilities": [1]})") << "linuxCapabilities";
    // The flag has to be a JSON boolean; the text "false" is not converted.
    QTest::newRow("valid as text") << QByteArray(R"({"valid": "false"})") << "valid";
}

void tst_CapabilitiesElementData::jsonRefuses()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QJsonObject object = QJsonDocument::fromJson(json).object();
    // Broken JSON in a row would give an empty object, and the row would no longer test its field.
    // This has to come before the kind is added, since the object is never empty after that.
    QVERIFY(!object.isEmpty());
    object.insert("kind", "CapabilitiesElementData");
    QString error;
    const std::unique_ptr<ElementData> data(ElementDataJson::fromJson(object, &error));
    QVERIFY(!data);
    // Naming the field lets whoever wrote the JSON find the mistake, so a general message is not
    // enough.
    QVERIFY2(error.contains(field), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_CapabilitiesElementData)
#include "tst_capabilitieselementdata.moc"
