#include "jsonwriter.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCodec>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(QJsonDocument::JsonFormat)

// The console's scripting output is written by JsonWriter in place of
// QJsonDocument::toJson(); scripts compare it byte for byte, so the writer
// must give exactly Qt's text, in both of Qt's formats and through a stream
// in any encoding.
class JsonWriterTest : public QObject
{
    Q_OBJECT
private slots:
    void writesWhatQtWrites_data();
    void writesWhatQtWrites();
    void randomDocumentsAreWrittenAsQtWritesThem_data();
    void randomDocumentsAreWrittenAsQtWritesThem();
    void integersAreWrittenAsQtWritesThem_data();
    void integersAreWrittenAsQtWritesThem();
    void membersAreWrittenInTheOrderGiven();
    void preMadeHeadsAndValuesMatchTheirCalls();
    void eachFinishEndsOneDocument();
};

namespace {

// How a value is handed to the writer: whole, or call by call (whole
// numbers that fit then go to integer()).
enum class Calls { Whole, OneByOne };

void writeByCalls(JsonWriter &writer, const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        writer.beginObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            writer.key(it.key());
            writeByCalls(writer, it.value());
        }
        writer.endObject();
        return;
    }
    case QJsonValue::Array:
        writer.beginArray();
        for (const QJsonValue &item : value.toArray())
            writeByCalls(writer, item);
        writer.endArray();
        return;
    case QJsonValue::String:
        writer.string(value.toString());
        return;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // Below 2^63, the largest double a qint64 holds.
        if (std::trunc(number) == number && std::fabs(number) < 9223372036854775808.0)
            writer.integer(qint64(number));
        else
            writer.number(number);
        return;
    }
    case QJsonValue::Bool:
        writer.boolean(value.toBool());
        return;
    default:
        writer.null();
    }
}

// What the writer gives for document, through a text stream with codec.
QByteArray written(const QJsonValue &document, QJsonDocument::JsonFormat format, const char *codec,
                   Calls calls = Calls::Whole)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec(codec);
    JsonWriter writer(out, format);
    if (calls == Calls::Whole)
        writer.value(document);
    else
        writeByCalls(writer, document);
    writer.finish();
    // finish() has handed everything on: nothing waits in the stream.
    return buffer.data();
}

// What Qt gives for document, through the same stream.
QByteArray qtWritten(const QJsonValue &document, QJsonDocument::JsonFormat format, const char *codec)
{
    const QJsonDocument qt
        = document.isArray() ? QJsonDocument(document.toArray()) : QJsonDocument(document.toObject());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec(codec);
    out << qt.toJson(format);
    out.flush();
    return buffer.data();
}

// The first place where two texts differ, with some text around it.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    int at = 0;
    while (at < actual.size() && at < expected.size() && actual.at(at) == expected.at(at))
        ++at;
    const int from = qMax(0, at - 40);
    return "at byte " + QByteArray::number(at) + ": \"" + actual.mid(from, 80) + "\" instead of \""
           + expected.mid(from, 80) + '"';
}

// Compares the writer's text for document with Qt's in both formats, both
// ways of handing it over and two encodings of the stream.
bool writesAsQt(const QJsonValue &document, QByteArray *failure)
{
    for (const QJsonDocument::JsonFormat format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        for (const char *codec : {"UTF-8", "ISO-8859-1"}) {
            const QByteArray expected = qtWritten(document, format, codec);
            for (const Calls calls : {Calls::Whole, Calls::OneByOne}) {
                const QByteArray actual = written(document, format, codec, calls);
                if (actual != expected) {
                    *failure = QByteArray(format == QJsonDocument::Indented ? "indented" : "compact") + ", " + codec
                               + (calls == Calls::Whole ? ", whole" : ", call by call") + ": "
                               + firstDifference(actual, expected);
                    return false;
                }
            }
        }
    }
    return true;
}

QJsonValue parsed(const char *json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

double bitsToDouble(quint64 bits)
{
    double number;
    std::memcpy(&number, &bits, sizeof number);
    return number;
}

// Nested values of every kind, with strings and numbers drawn from where
// writers go wrong.
class RandomJson
{
public:
    explicit RandomJson(quint32 seed)
        : m_random(seed)
    {
    }

    QJsonValue document() { return m_random.bounded(2) ? QJsonValue(object(0)) : QJsonValue(array(0)); }

private:
    static constexpr int deepest = 6;

    QJsonValue value(int depth)
    {
        switch (m_random.bounded(depth < deepest ? 8 : 6)) {
        case 0:
            return QJsonValue::Null;
        case 1:
            return bool(m_random.bounded(2));
        case 2:
        case 3:
            return number();
        case 4:
        case 5:
            return text();
        case 6:
            return object(depth + 1);
        default:
            return array(depth + 1);
        }
    }
    QJsonObject object(int depth)
    {
        QJsonObject object;
        for (int members = m_random.bounded(depth == 0 ? 8 : 5); members > 0; --members)
            object.insert(text(), value(depth));
        return object;
    }
    QJsonArray array(int depth)
    {
        QJsonArray array;
        for (int items = m_random.bounded(depth == 0 ? 8 : 5); items > 0; --items)
            array.append(value(depth));
        return array;
    }
    QString text()
    {
        static const ushort specials[] = {'"',  '\\', '/',  0x00, 0x08,  0x09,  0x0a,   0x0c,  0x0d,
                                          0x1f, 0x7f, 0x80, 0xe9, 0x41f, 0x800, 0xfffd, 0xffff};
        QString text;
        for (int size = m_random.bounded(12); size > 0; --size) {
            switch (m_random.bounded(6)) {
            case 0:
            case 1:
                text.append(QChar(ushort(' ' + m_random.bounded(95))));
                break;
            case 2:
                text.append(QChar(specials[m_random.bounded(int(std::size(specials)))]));
                break;
            case 3:
                text.append(QChar(ushort(m_random.bounded(0x10000))));
                break;
            case 4:
                // A pair, or a surrogate alone.
                text.append(QChar(ushort(0xd800 + m_random.bounded(0x400))));
                if (m_random.bounded(3))
                    text.append(QChar(ushort(0xdc00 + m_random.bounded(0x400))));
                break;
            default:
                text.append(QChar(ushort(0xdc00 + m_random.bounded(0x400))));
            }
        }
        return text;
    }
    double number()
    {
        const double sign = m_random.bounded(2) ? -1 : 1;
        switch (m_random.bounded(6)) {
        case 0:
            return sign * m_random.bounded(1000);
        case 1:
            // Whole numbers around every power of two up to 2^64.
            return sign * (std::ldexp(1.0, m_random.bounded(65)) + (m_random.bounded(5) - 2));
        case 2:
            return sign * m_random.bounded(1000) / 10.0;
        case 3:
            return sign * std::pow(10.0, m_random.bounded(-330, 310));
        default:
            // Any bit pattern: subnormals, infinities and NaN included.
            return bitsToDouble(m_random.generate64());
        }
    }

    QRandomGenerator m_random;
};

} // namespace

void JsonWriterTest::writesWhatQtWrites_data()
{
    QTest::addColumn<QJsonValue>("document");
    QTest::newRow("empty object") << QJsonValue(QJsonObject());
    QTest::newRow("empty array") << QJsonValue(QJsonArray());
    QTest::newRow("empty members") << parsed(R"({"a": {}, "b": [], "c": [[], {}], "d": [{}], "e": [[[]]]})");
    QTest::newRow("scalars") << parsed(R"([true, false, null, 0, -17, 1.5, "", "x"])");
    QTest::newRow("nested") << parsed(R"({"tasks": [{"description": "Read", "status": 2, "message": ""}],
        "node": {"children": [{"children": [], "name": "x", "data": null}], "name": "root"}})");

    QJsonArray numbers{-0.0,
                       0.1,
                       -0.1,
                       1e300,
                       -1e300,
                       5e-324,
                       1e21,
                       1e20,
                       123456789012.0,
                       2147483648.0,
                       -2147483649.0,
                       qInf(),
                       -qInf(),
                       qQNaN(),
                       1.0 / 3,
                       2.5e-7,
                       4503599627370495.5};
    for (int bits = 50; bits <= 64; ++bits) {
        const double power = std::ldexp(1.0, bits);
        for (const double number : {power - 2, power - 1, power, power + 2})
            numbers << number << -number;
    }
    QTest::newRow("numbers") << QJsonValue(numbers);

    QString controls;
    for (ushort u = 0; u < 0x20; ++u)
        controls.append(QChar(u));
    QTest::newRow("escapes") << QJsonValue(QJsonObject{{"controls", controls + QChar(0x7f)},
                                                       {"quote and backslash", "say \"hi\" \\ \\\\"},
                                                       {"slash", "a/b </script>"},
                                                       {"key \"with\"\n escapes", 1}});
    QTest::newRow("non-ASCII") << QJsonValue(
        QJsonObject{{"Cyrillic", QStringLiteral("Пользователь")},
                    {"CJK", QStringLiteral("用户")},
                    {"pair", QString::fromUtf8("\xf0\x9f\x98\x80")},
                    {"lone high", QStringLiteral("a") + QChar(0xd83d)},
                    {"lone low", QString(QChar(0xde00)) + QStringLiteral("b")},
                    {"reversed pair", QString(QChar(0xde00)) + QChar(0xd83d)},
                    {"Ключ", QJsonArray{QString(QChar(0xfffe)), QString(QChar(0xffff)), QString(QChar(0x80))}}});

    QJsonValue deep = QJsonArray{1, "leaf", QJsonObject()};
    for (int level = 0; level < 70; ++level)
        deep = level % 2 ? QJsonValue(QJsonObject{{"level", level}, {"inner", deep}}) : QJsonValue(QJsonArray{deep});
    QTest::newRow("deep nesting") << deep;

    // The writer hands its text on in pieces of some 64 KB: values on both
    // sides of every piece's end, non-ASCII ones among them (which a stream
    // in another encoding must get whole).
    QJsonArray many;
    for (int i = 0; i < 20000; ++i)
        many.append(i % 3 ? QJsonValue(QStringLiteral("пользователь %1").arg(i)) : QJsonValue(i));
    QTest::newRow("more than a piece") << QJsonValue(QJsonObject{{"users", many}});
    const QString longMixed
        = QString(70000, QLatin1Char('m')) + QStringLiteral("\"ключ\"") + QString(40000, QChar(0x41f));
    QTest::newRow("a value longer than a piece") << QJsonValue(QJsonArray{longMixed, 1, longMixed});
}

void JsonWriterTest::writesWhatQtWrites()
{
    QFETCH(QJsonValue, document);
    QByteArray failure;
    QVERIFY2(writesAsQt(document, &failure), failure.constData());
}

void JsonWriterTest::randomDocumentsAreWrittenAsQtWritesThem_data()
{
    QTest::addColumn<quint32>("seed");
    for (const quint32 seed : {1u, 27u, 2027u, 0x5eedu})
        QTest::addRow("seed %u", seed) << seed;
}

void JsonWriterTest::randomDocumentsAreWrittenAsQtWritesThem()
{
    QFETCH(quint32, seed);
    RandomJson random(seed);
    for (int i = 0; i < 250; ++i) {
        const QJsonValue document = random.document();
        QByteArray failure;
        QVERIFY2(writesAsQt(document, &failure),
                 QByteArray("document " + QByteArray::number(i) + " of the seed: " + failure).constData());
    }
}

void JsonWriterTest::integersAreWrittenAsQtWritesThem_data()
{
    QTest::addColumn<qint64>("number");
    const qint64 exact = qint64(1) << 53;
    for (const qint64 number : {qint64(0), qint64(-1), qint64(2147483647), qint64(2147483648), -qint64(2147483649),
                                exact - 1, exact, exact + 1, exact + 3, -exact, -exact - 1, qint64(1) << 60,
                                std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        QTest::addRow("%lld", number) << number;
}

// A QJsonValue of a qint64 holds a double: above 2^53 Qt writes the
// nearest double, and so does integer().
void JsonWriterTest::integersAreWrittenAsQtWritesThem()
{
    QFETCH(qint64, number);
    for (const QJsonDocument::JsonFormat format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextStream out(&buffer);
        JsonWriter writer(out, format);
        writer.beginArray();
        writer.integer(number);
        writer.endArray();
        writer.finish();
        QCOMPARE(buffer.data(), QJsonDocument(QJsonArray{QJsonValue(number)}).toJson(format));
    }
}

// Where the writer departs from QJsonDocument on purpose: it writes the
// members of an object in the order they are given, a key given twice
// twice, where a QJsonObject sorts its keys and keeps one of each. It
// never holds an object whole, so it cannot sort; the console hands it
// members already in key order.
void JsonWriterTest::membersAreWrittenInTheOrderGiven()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    JsonWriter writer(out, QJsonDocument::Compact);
    writer.beginObject();
    writer.key(QStringLiteral("b"));
    writer.integer(1);
    writer.key(QStringLiteral("a"));
    writer.integer(2);
    writer.key(QStringLiteral("b"));
    writer.integer(3);
    writer.endObject();
    writer.finish();
    QCOMPARE(buffer.data(), QByteArray(R"({"b":1,"a":2,"b":3})"));
    QCOMPARE(QJsonDocument(QJsonObject{{"b", 1}, {"a", 2}, {"b", 3}}).toJson(QJsonDocument::Compact),
             QByteArray(R"({"a":2,"b":3})"));
}

// The text a caller makes once for many values (a member's head, a value
// written straight to the buffer) gives what the calls give.
void JsonWriterTest::preMadeHeadsAndValuesMatchTheirCalls()
{
    const QJsonObject expected{{"caption", "ж"}, {"list", QJsonArray{QJsonObject{{"a", 1}}, "0xff"}}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    JsonWriter writer(out);
    writer.beginObject();
    QCOMPARE(writer.depth(), 1);
    writer.member("\n    \"caption\": ");
    writer.string(QStringLiteral("ж"));
    writer.member(",\n    \"list\": ");
    writer.beginArray();
    writer.beginObject();
    QCOMPARE(writer.depth(), 3);
    writer.member("\n            \"a\": ");
    writer.rawValue().append("1");
    writer.endObject();
    writer.rawValue().append("\"0xff\"");
    writer.endArray();
    writer.endObject();
    writer.finish();
    QCOMPARE(buffer.data(), QJsonDocument(expected).toJson(QJsonDocument::Indented));
}

// Documents written one after the other each come out whole, as Qt
// writes each, and each is on the device once finish() returns.
void JsonWriterTest::eachFinishEndsOneDocument()
{
    const QJsonValue first = parsed(R"({"a": [1, "ж"]})");
    const QJsonValue second = parsed(R"([{"b": null}])");
    for (const QJsonDocument::JsonFormat format : {QJsonDocument::Indented, QJsonDocument::Compact}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QTextStream out(&buffer);
        out.setCodec("UTF-8");
        JsonWriter writer(out, format);
        writer.value(first);
        writer.finish();
        const QByteArray expectedFirst = qtWritten(first, format, "UTF-8");
        QCOMPARE(buffer.data(), expectedFirst);
        writer.value(second);
        writer.finish();
        QCOMPARE(buffer.data(), expectedFirst + qtWritten(second, format, "UTF-8"));
    }
}

QTEST_GUILESS_MAIN(JsonWriterTest)
#include "tst_jsonwriter.moc"
