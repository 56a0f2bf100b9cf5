/*
 * Checks the JSON form of the basic element data, of MacElementData, and of property types that a
 * plug-in registers. initTestCase() registers a pair of converters for Span before any test runs,
 * and both the round trip and the bad input rows depend on it. The remaining tests cover the
 * reading of 64-bit masks, and the messages given when fromJson() refuses its input and returns
 * null.
 */
#include "elementdatajson.h"
#include "macelementdata.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace {

// A plug-in's own property type.
struct Span
{
    // The order of the two fields matters: the converters below map from and to to array items 0
    // and 1.
    int from = 0;
    int to = 0;
};

} // namespace

// Lets QVariant hold a Span and makes qMetaTypeId<Span>() compile. The macro has to stand at
// global scope, outside the namespace above.
Q_DECLARE_METATYPE(Span)

class tst_ElementDataJson : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip();
    void macElementData();
    void unsigned64_data();
    void unsigned64();
    void badInput_data();
    void badInput();
};

void tst_ElementDataJson::initTestCase()
{
    // Registration is static and not bound to one test, so doing it once here serves them all.
    ElementDataJson::registerPropertyType(
        qMetaTypeId<Span>(), QStringLiteral("Span"),
        [](const QVariant &value) -> QJsonValue {
            const Span span = value.value<Span>();
            // Span{2, 5} becomes [2,5].
            return QJsonArray{span.from, span.to};
        },
        [](const QJsonValue &value, bool *ok) -> QVariant {
            // toArray() gives an empty array for any other JSON type, so a text such as "wide"
            // fails the size check below without a test of its own.
            const QJsonArray array = value.toArray();
            *ok = array.size() == 2 && array.at(0).isDouble() && array.at(1).isDouble();
            // The converter reports failure through ok; the empty QVariant alone would not tell
            // the caller that the form was wrong.
            return *ok ? QVariant::fromValue(Span{array.at(0).toInt(), array.at(1).toInt()}) : QVariant();
        });
}

void tst_ElementDataJson::roundTrip()
{
    ElementData data(QStringLiteral("alice"));
    // The top bit together with low bits: as a double this would be rounded and lose the 0x68, so
    // the mask is expected as hex text.
    data.setProperty(QStringLiteral("mask"), QVariant::fromValue<qulonglong>(0x8000000000000068ULL));
    data.setProperty(QStringLiteral("count"), 7);
    data.setProperty(QStringLiteral("enabled"), true);
    data.setProperty(QStringLiteral("label"), QStringLiteral("secret"));
    data.setProperty(QStringLiteral("users"), QStringList{"alice", "bob"});
    data.setProperty(QStringLiteral("span"), QVariant::fromValue(Span{2, 5}));

    const QJsonObject json = ElementDataJson::toJson(data);
    QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("ElementData"));
    QCOMPARE(json.value(QStringLiteral("name")).toString(), QStringLiteral("alice"));
    const QJsonObject properties = json.value(QStringLiteral("properties")).toObject();
    QCOMPARE(properties.value(QStringLiteral("mask")).toString(), QStringLiteral("0x8000000000000068"));
    // A registered type is wrapped in an object that names it, which is how the reader finds the
    // right converter again.
    QCOMPARE(properties.value(QStringLiteral("span")).toObject().value(QStringLiteral("type")).toString(),
             QStringLiteral("Span"));

    QString error;
    // Ownership of the new object passes to the caller, and the error text is filled in for the
    // failure case.
    const std::unique_ptr<ElementData> back(ElementDataJson::fromJson(json, &error));
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->kind(), QStringLiteral("ElementData"));
    QCOMPARE(back->name(), QStringLiteral("alice"));
    QCOMPARE(back->property(QStringLiteral("mask")).toULongLong(), 0x8000000000000068ULL);
    QCOMPARE(back->property(QStringLiteral("count")).toInt(), 7);
    QCOMPARE(back->property(QStringLiteral("enabled")).toBool(), true);
    QCOMPARE(back->property(QStringLiteral("label")).toString(), QStringLiteral("secret"));
    QCOMPARE(back->property(QStringLiteral("users")).toStringList(), (QStringList{"alice", "bob"}));
    const Span span = back->property(QStringLiteral("span")).value<Span>();
    // Both ends are checked, with different values, so swapped items would show.
    QCOMPARE(span.from, 2);
    QCOMPARE(span.to, 5);

    // A missing kind means the base kind.
    const std::unique_ptr<ElementData> plain(ElementDataJson::fromJson(QJsonObject{{"name", "x"}}));
    QVERIFY(plain);
    QCOMPARE(plain->kind(), QStringLiteral("ElementData"));
}

void tst_ElementDataJson::macElementData()
{
    MacElementData data;
    data.setName(QStringLiteral("3"));
    data.setValue(3);
    data.setSynonym(QStringLiteral("Secret"));
    data.setUsers({QStringLiteral("alice")});
    const QJsonObject json = ElementDataJson::toJson(data);
    QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("MacElementData"));
    // The members of the derived type stand beside the name at the top level, not inside
    // "properties".
    QCOMPARE(json.value(QStringLiteral("value")).toInt(), 3);

    const std::unique_ptr<ElementData> back(ElementDataJson::fromJson(json));
    // The reader has to choose the class from the "kind" member; a plain ElementData would make
    // this cast null.
    auto *mac = dynamic_cast<MacElementData *>(back.get());
    QVERIFY(mac);
    QCOMPARE(mac->value(), 3);
    QCOMPARE(mac->synonym(), QStringLiteral("Secret"));
    QCOMPARE(mac->users(), QStringList{"alice"});
    QCOMPARE(mac->name(), QStringLiteral("3"));
}

void tst_ElementDataJson::unsigned64_data()
{
    QTest::addColumn<QJsonValue>("json");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint64>("value");

    QTest::newRow("hex, top bit") << QJsonValue("0x8000000000000000") << true << quint64(0x8000000000000000ULL);
    // The prefix and the digits may be in either case.
    QTest::newRow("hex, upper case") << QJsonValue("0XFF") << true << quint64(255);
    QTest::newRow("hex, all bits") << QJsonValue("0xffffffffffffffff") << true << ~quint64(0);
    QTest::newRow("number") << QJsonValue(104) << true << quint64(104);
    // 9007199254740992 is 2^53, up to which a double holds every whole number exactly.
    QTest::newRow("largest exact number") << QJsonValue(9007199254740992.0) << true << quint64(9007199254740992ULL);
    // 1.2e19 would fit into 64 bits, but a double of that size may already have been rounded, so
    // it is refused.
    QTest::newRow("number beyond 2^53") << QJsonValue(1.2e19) << false << quint64(0);
    QTest::newRow("negative") << QJsonValue(-1) << false << quint64(0);
    QTest::newRow("fraction") << QJsonValue(1.5) << false << quint64(0);
    // One digit more than the sixteen that 64 bits can hold; it must fail and not wrap around.
    QTest::newRow("hex too long") << QJsonValue("0x1ffffffffffffffff") << false << quint64(0);
    QTest::newRow("no digits") << QJsonValue("0x") << false << quint64(0);
    QTest::newRow("not hex") << QJsonValue("0xzz") << false << quint64(0);
    // A decimal value is accepted as a JSON number only. As a text it needs the 0x prefix.
    QTest::newRow("decimal text") << QJsonValue("104") << false << quint64(0);
    QTest::newRow("bool") << QJsonValue(true) << false << quint64(0);
}

void tst_ElementDataJson::unsigned64()
{
    QFETCH(QJsonValue, json);
    QFETCH(bool, ok);
    QFETCH(quint64, value);

    // Starts at zero, so the second comparison also shows that a refused input leaves no partial
    // value behind: the failing rows expect 0.
    quint64 result = 0;
    QCOMPARE(ElementDataJson::toUInt64(json, &result), ok);
    QCOMPARE(result, value);
    // What hex() writes must be read back as the same value: 255 goes out as hex text and has to
    // return as 255. The result is compared after the call has overwritten it, as && runs from
    // left to right.
    if (ok)
        QCOMPARE(ElementDataJson::toUInt64(ElementDataJson::hex(result), &result) && result == value, true);
}

void tst_ElementDataJson::badInput_data()
{
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown kind") << QJsonObject{{"kind", "NoSuchData"}} << "unknown data kind \"NoSuchData\"";
    QTest::newRow("MAC value not a number")
        << QJsonObject{{"kind", "MacElementData"}, {"value", "three"}} << "\"value\" must be a number";
    // With no "kind" the base type is used, so reading gets as far as the properties.
    QTest::newRow("property of a registered type, wrong form")
        << QJsonObject{{"properties", QJsonObject{{"span", QJsonObject{{"type", "Span"}, {"value", "wide"}}}}}}
        << "property \"span\" has a wrong value";
    // A bad item stays bad whatever follows it in its array or object.
    const QJsonObject bad{{"type", "Span"}, {"value", "wide"}};
    // The good 1 after the bad item must not reset the failure to success.
    QTest::newRow("bad item before a good one")
        << QJsonObject{{"properties", QJsonObject{{"x", QJsonArray{bad, 1}}}}} << "property \"x\" has a wrong value";
    // The failure has to travel up through two array levels, past a good item in each.
    QTest::newRow("bad item deep in arrays")
        << QJsonObject{{"properties", QJsonObject{{"x", QJsonArray{QJsonArray{bad, true}, "ok"}}}}}
        << "property \"x\" has a wrong value";
    // The object's keys are sorted, so "a" is read before "b" and the failure comes first here as
    // well.
    QTest::newRow("bad member before a good one")
        << QJsonObject{{"properties", QJsonObject{{"x", QJsonObject{{"a", bad}, {"b", 2}}}}}}
        << "property \"x\" has a wrong value";
}

void tst_ElementDataJson::badInput()
{
    QFETCH(QJsonObject, json);
    QFETCH(QString, error);

    QString message;
    const std::unique_ptr<ElementData> data(ElementDataJson::fromJson(json, &message));
    QVERIFY(!data);
    // Only a part of the message is compared, so wording around it may change without breaking
    // these rows.
    QVERIFY2(message.contains(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_ElementDataJson)
#include "tst_elementdatajson.moc"
