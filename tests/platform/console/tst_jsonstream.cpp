#include "element.h"
#include "elementdatajson.h"
#include "jsonstream.h"
#include "macelementdata.h"
#include "module.h"
#include "nodejson.h"
#include "treenode.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <memory>

// The scripting output is written by JsonStream in place of
// QJsonDocument::toJson(Indented); scripts may compare it byte for byte, so
// every document must come out exactly as Qt writes it.
class JsonStreamTest : public QObject
{
    Q_OBJECT
private slots:
    void writesWhatQtWrites_data();
    void writesWhatQtWrites();
    void nodesAreWrittenInPlace_data();
    void nodesAreWrittenInPlace();
    void aDestroyedNodeIsNull();
    void usersOfMacDataAreWrittenInPlace();
    void elementsAreWrittenAsTheirJson_data();
    void elementsAreWrittenAsTheirJson();
    void rowDataOfManyShapesInOneList();
    void rowsAreWrittenInPlace_data();
    void rowsAreWrittenInPlace();
    void aCommonTypeRegisteredAsPropertyTypeKeepsItsForm();
};

namespace {

// What the stream writes for document, through a text stream with codec.
QByteArray streamed(const QJsonObject &document, const char *codec,
                    const std::function<QJsonObject(JsonStream &)> &fill = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec(codec);
    NodeJson::DataOverrides none;
    JsonStream stream(out, none);
    stream.write(fill ? fill(stream) : document);
    return buffer.data();
}

// What the console wrote before: Qt's document through the same stream.
QByteArray written(const QJsonObject &document, const char *codec)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec(codec);
    out << QJsonDocument(document).toJson(QJsonDocument::Indented);
    out.flush();
    return buffer.data();
}

bool always(const Module &)
{
    return true;
}

MacElementData *macData(int value, const QStringList &users)
{
    auto *data = new MacElementData;
    data->setValue(value);
    data->setName(QString::number(value));
    data->setSynonym(QStringLiteral("Category %1").arg(value));
    data->setUsers(users);
    data->setProperty(QStringLiteral("note"), QStringLiteral("kept"));
    return data;
}

// Element data whose kind's own members are what probeMembers holds: as an
// object (ProbeData) or as a row (RowProbeData); or a row of its own.
QJsonObject probeMembers;

class ProbeData : public ElementData
{
public:
    explicit ProbeData(bool asRow = false)
        : m_asRow(asRow)
    {
    }
    explicit ProbeData(const ElementDataJson::Rows &row)
        : m_asRow(true)
        , m_ownRow(true)
        , m_row(row)
    {
    }
    QString kind() const override { return m_asRow ? QStringLiteral("RowProbeData") : QStringLiteral("ProbeData"); }
    ElementData *clone() const override { return new ProbeData(*this); }
    bool hasOwnRow() const { return m_ownRow; }
    const ElementDataJson::Rows &ownRow() const { return m_row; }

private:
    bool m_asRow;
    bool m_ownRow = false;
    ElementDataJson::Rows m_row;
};

const bool probeRegistered = (ElementDataJson::registerKind(
                                  QStringLiteral("ProbeData"),
                                  [](const ElementData &, QJsonObject &object) {
                                      for (auto it = probeMembers.begin(); it != probeMembers.end(); ++it)
                                          object.insert(it.key(), it.value());
                                  },
                                  [](const QJsonObject &, QString *) -> ElementData * { return new ProbeData; }),
                              ElementDataJson::registerKindMembers(
                                  QStringLiteral("RowProbeData"),
                                  [](const ElementData &data, ElementDataJson::Rows *members) {
                                      const auto &probe = static_cast<const ProbeData &>(data);
                                      if (probe.hasOwnRow()) {
                                          members->keys = probe.ownRow().keys;
                                          members->values += probe.ownRow().values;
                                          return;
                                      }
                                      QStringList keys;
                                      for (auto it = probeMembers.begin(); it != probeMembers.end(); ++it) {
                                          keys.append(it.key());
                                          members->values.append(ElementDataJson::jsonToVariant(it.value()));
                                      }
                                      // Out of key order: the row's order is the kind's.
                                      std::reverse(keys.begin(), keys.end());
                                      std::reverse(members->values.begin(), members->values.end());
                                      members->keys = keys;
                                  },
                                  [](const QJsonObject &, QString *) -> ElementData * { return new ProbeData(true); }),
                              true);

QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

void JsonStreamTest::writesWhatQtWrites_data()
{
    QTest::addColumn<QJsonObject>("document");
    QTest::newRow("empty") << QJsonObject();
    QTest::newRow("empty members") << parse(R"({"a": {}, "b": [], "c": [[], {}], "d": [{}]})");
    QTest::newRow("scalars") << parse(R"({"t": true, "f": false, "n": null, "i": 0, "neg": -17, "half": 1.5,
        "big": 1e300, "tiny": 5e-324, "exact": 9007199254740993, "mask": 18446744073709551615})");
    // Whole numbers are written as digits up to 2^53, the others by Qt.
    QJsonArray numbers{-0.0, 2147483648.0, -2147483649.0, qInf(), -qInf(), qQNaN(), 0.1, -1e-7, 123456.5};
    for (double power = 1; power < 1e18; power *= 10) {
        for (const double number : {power - 1, power, power + 1, 9 * power, 4.5 * power})
            numbers << number << -number;
    }
    for (int bits = 50; bits <= 64; ++bits) {
        const double power = std::ldexp(1.0, bits);
        for (const double number : {power - 2, power - 1, power, power + 2})
            numbers << number << -number;
    }
    QTest::newRow("numbers") << QJsonObject{{"numbers", numbers}};
    QTest::newRow("escapes") << QJsonObject{{"q", "say \"hi\"\\"},
                                            {"ws", "a\tb\nc\rd\be\ff"},
                                            {"ctl", QString(QChar(1)) + QChar(0x1f) + QChar(0x7f)},
                                            {"key \"with\" quote", 1}};
    QTest::newRow("non-ASCII") << QJsonObject{{"ru", QStringLiteral("Пользователь")},
                                              {"pair", QString::fromUtf8("\xf0\x9f\x98\x80")},
                                              {"lone", QString(QChar(0xd800))},
                                              {"Ключ", "x"}};
    QTest::newRow("nesting") << parse(R"({"tasks": [{"description": "Read", "status": 2, "message": ""}],
        "dialogs": [], "node": {"children": [{"children": [], "name": "x"}], "name": "root"}})");
    QJsonArray many;
    for (int i = 0; i < 5000; ++i)
        many.append(QStringLiteral("пользователь %1").arg(i));
    QTest::newRow("larger than one flush") << QJsonObject{{"users", many}};

    // Strings are checked and copied eight characters at a time: every
    // length around that, plain and with a character that must not stand
    // as it is (or one at the edge of those that may) at every place, as
    // values and as keys.
    const QVector<ushort> specials{'"',  '\\', 0x00,  0x1f,  0x20,   0x7e,   0x7f,   0x80,
                                   0xe9, 0xff, 0x100, 0x41f, 0x7fff, 0x8000, 0xd800, 0xffff};
    QJsonObject lengths;
    QJsonObject keys;
    for (int size = 0; size <= 20; ++size) {
        const QString plain(size, QLatin1Char('x'));
        lengths.insert(QStringLiteral("plain %1").arg(size), plain);
        keys.insert(plain, size);
        for (const ushort special : specials) {
            for (int at = 0; at < size; ++at) {
                QString text = plain;
                text[at] = QChar(special);
                lengths.insert(QStringLiteral("%1 at %2 of %3").arg(special).arg(at).arg(size), text);
                keys.insert(text, at);
            }
        }
    }
    QTest::newRow("strings of every length") << QJsonObject{{"values", lengths}, {"keys", keys}};

    // Every UTF-16 code unit, in order (a high surrogate followed by a high
    // one, the last high one by the first low one, then low ones alone),
    // and surrogates in and out of pairs at the ends and around the
    // characters given at a time to the writer of strings that are not
    // plain (4,096).
    QString units;
    for (int u = 0; u <= 0xffff; ++u)
        units.append(QChar(ushort(u)));
    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");
    QJsonObject surrogates{{"every unit", units},
                           {"pair first", pair + QStringLiteral("ж")},
                           {"pair last", QStringLiteral("ж") + pair},
                           {"high last", QStringLiteral("ж") + QChar(0xd83d)},
                           {"low first", QString(QChar(0xde00)) + QStringLiteral("ж")},
                           {"low high", QString(QChar(0xde00)) + QChar(0xd83d) + QStringLiteral("ж")},
                           {"high high low", QString(QChar(0xd83d)) + QChar(0xd83d) + QChar(0xde00)}};
    for (const int at : {4094, 4095, 4096, 8191}) {
        surrogates.insert(QStringLiteral("pair at %1").arg(at),
                          QStringLiteral("ж") + QString(at - 1, QChar(0x44b)) + pair + QStringLiteral("\n"));
        surrogates.insert(QStringLiteral("high at %1").arg(at), QStringLiteral("ж") + QString(at - 1, QLatin1Char('x'))
                                                                    + QChar(0xd83d) + QStringLiteral("x"));
    }
    QTest::newRow("surrogates") << surrogates;
    QTest::newRow("empty strings") << QJsonObject{{"", ""}, {"list", QJsonArray{"", QJsonArray{""}}}};

    // Indentation is copied from a line of spaces of a few levels.
    QJsonValue deep = QJsonArray{1, "leaf", QJsonObject()};
    for (int level = 0; level < 70; ++level)
        deep = level % 2 ? QJsonValue(QJsonObject{{"level", level}, {"inner", deep}}) : QJsonValue(QJsonArray{deep});
    QTest::newRow("deep nesting") << deep.toObject();

    // A value larger than the buffer holds is written whole, the buffer
    // written out around it at line ends only.
    const QString longPlain(300000, QLatin1Char('p'));
    const QString longMixed
        = QString(100000, QLatin1Char('m')) + QStringLiteral("\"\\\n ключ ") + QString(100000, QChar(0x41f));
    QTest::newRow("values longer than the buffer")
        << QJsonObject{{"plain", longPlain}, {"mixed", longMixed}, {"list", QJsonArray{longPlain, longMixed, 1}}};
}

void JsonStreamTest::writesWhatQtWrites()
{
    QFETCH(QJsonObject, document);
    QCOMPARE(streamed(document, "UTF-8"), written(document, "UTF-8"));
    // A stream in another encoding gets the same text it got before.
    QCOMPARE(streamed(document, "ISO-8859-1"), written(document, "ISO-8859-1"));
}

void JsonStreamTest::nodesAreWrittenInPlace_data()
{
    QTest::addColumn<int>("children");
    QTest::newRow("leaf") << 0;
    QTest::newRow("small tree") << 3;
    QTest::newRow("tree larger than one flush") << 3000;
}

void JsonStreamTest::nodesAreWrittenInPlace()
{
    QFETCH(int, children);
    TreeNode root;
    root.setObjectName(QStringLiteral("root"));
    for (int i = 0; i < children; ++i) {
        auto *child = new TreeNode;
        child->setObjectName(QStringLiteral("узел %1").arg(i));
        root.append(child);
        if (i % 2) {
            auto *grandChild = new TreeNode;
            grandChild->setObjectName(QStringLiteral("leaf"));
            child->append(grandChild);
        }
    }
    TreeNode other;
    other.setObjectName(QStringLiteral("other"));

    QJsonObject expected{{"node", NodeJson::toJson(&root)},
                         {"nodes", QJsonArray{NodeJson::toJson(&other), NodeJson::toJson(&root)}},
                         {"tasks", QJsonArray()}};
    const QByteArray actual = streamed(QJsonObject(), "UTF-8", [&](JsonStream &stream) {
        return QJsonObject{{"node", stream.node(&root)},
                           {"nodes", QJsonArray{stream.node(&other), stream.node(&root)}},
                           {"tasks", QJsonArray()}};
    });
    QCOMPARE(actual, written(expected, "UTF-8"));
}

void JsonStreamTest::aDestroyedNodeIsNull()
{
    auto node = std::make_unique<TreeNode>();
    const QByteArray actual = streamed(QJsonObject(), "UTF-8", [&](JsonStream &stream) {
        QJsonObject document{{"node", stream.node(node.get())}};
        node.reset();
        return document;
    });
    QCOMPARE(actual, written(QJsonObject{{"node", QJsonValue::Null}}, "UTF-8"));
}

// A category's users are written from the list itself, not from a
// QJsonArray: the same text, also for a node whose children come first.
void JsonStreamTest::usersOfMacDataAreWrittenInPlace()
{
    Module module(QStringLiteral("Probe"), nullptr);
    Element list(&module, always);
    list.setElementName(QStringLiteral("List"));
    list.setElementData(macData(1, {QStringLiteral("alice"), QStringLiteral("bob")}));
    QStringList many;
    for (int i = 0; i < 3000; ++i)
        many.append(i % 7 ? QStringLiteral("u%1").arg(i) : QStringLiteral("пользователь \"%1\"").arg(i));
    auto *child = new Element(&module, always);
    child->setElementData(macData(2, many));
    auto *empty = new Element(&module, always);
    empty->setElementData(macData(3, {}));
    list.append({child, empty});

    const QJsonObject expected{{"node", NodeJson::toJson(&list)}};
    for (const char *codec : {"UTF-8", "ISO-8859-1"}) {
        const QByteArray actual = streamed(QJsonObject(), codec, [&](JsonStream &stream) {
            return QJsonObject{{"node", stream.node(&list)}};
        });
        QCOMPARE(actual, written(expected, codec));
        QVERIFY(actual.contains("\"alice\""));
    }
}

void JsonStreamTest::elementsAreWrittenAsTheirJson_data()
{
    QTest::addColumn<bool>("asRow");
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<QVariantMap>("properties");
    for (const bool asRow : {false, true}) {
        const char *const form = asRow ? "row: " : "object: ";
        QTest::addRow("%sno members of its own", form) << asRow << QJsonObject() << QVariantMap();
        // Sorted in among "kind", "name" and "properties".
        QTest::addRow("%smembers before, between and after", form)
            << asRow << parse(R"({"a": 1, "level": "x", "none": null, "mask": "0xff", "zz": [true, {"b": []}], "Z": {},
                         "ключ": "значение \"в кавычках\""})")
            << QVariantMap{
                   {"on", true}, {"mask", QVariant::fromValue<qulonglong>(255)}, {"list", QStringList{"a", "b"}}};
        // Properties of the types the stream writes itself, and others.
        QTest::addRow("%sproperties of every common type", form)
            << asRow << QJsonObject()
            << QVariantMap{{"text", QStringLiteral("ж \"x\"")},
                           {"empty text", QString()},
                           {"int", -7},
                           {"uint", 4000000000u},
                           {"short", QVariant::fromValue<short>(-300)},
                           {"ushort", QVariant::fromValue<ushort>(65000)},
                           {"uchar", QVariant::fromValue<uchar>(200)},
                           {"uid", qint64(10001)},
                           {"huge", qint64(1) << 60},
                           {"on", false},
                           {"mask", QVariant::fromValue<qulonglong>(0)},
                           {"names", QStringList{"a", "ж", QString()}},
                           {"no names", QStringList()},
                           {"half", 2.5},
                           {"nothing", QVariant()},
                           {"map", QVariantMap{{"k", 1}, {"l", QStringList{"x"}}}},
                           {"list", QVariantList{1, "a", true}}};
        // Values of the data are data, even where their keys are those of
        // the stream's placeholders (the first one once wrote the list
        // itself in its place, again and again).
        QTest::addRow("%sproperties that look like placeholders", form)
            << asRow << QJsonObject()
            << QVariantMap{{"node", QVariantMap{{QStringLiteral("\x01tesk-node"), 0}}},
                           {"rows", QVariantList{QVariantMap{{QStringLiteral("\x01tesk-rows"), 0}}}},
                           {"strings", QVariantMap{{QStringLiteral("\x01tesk-strings"), 0}}}};
        // A member of the same name takes the place of the data's own.
        QTest::addRow("%smembers named as the data's own", form)
            << asRow << parse(R"({"kind": "Other", "name": 7, "properties": "none"})") << QVariantMap{{"kept", 1}};
    }
}

// An element is written from itself in the members and key order of its
// QJsonObject form, whatever its data's kind gives.
void JsonStreamTest::elementsAreWrittenAsTheirJson()
{
    QFETCH(bool, asRow);
    QFETCH(QJsonObject, members);
    QFETCH(QVariantMap, properties);
    QVERIFY(probeRegistered);
    probeMembers = members;
    Module module(QStringLiteral("Probe"), nullptr);
    Element list(&module, always, Element::ContainerKind);
    list.setElementName(QStringLiteral("List"));
    list.setTitle(QStringLiteral("Список \"всех\""));
    list.setOperationType(QStringLiteral("ProbeList"));
    list.setFetched(true);
    auto *item = new Element(&module, always, Element::OrdinaryKind);
    item->setElementName(QStringLiteral("item"));
    item->setOperationType(QStringLiteral("ProbeItem"));
    auto *data = new ProbeData(asRow);
    data->setName(QStringLiteral("item"));
    data->properties() = properties;
    item->setElementData(data);
    auto *read = new Element(&module, always, Element::OrdinaryKind);
    read->setElementData(new ProbeData);
    list.append({item, read, new Element(&module, always, Element::ContainerKind)});
    // What a read delivered stands in place of the element data.
    NodeJson::DataOverrides delivered{{read, QJsonObject{{"kind", "Delivered"}, {"rows", QJsonArray{1, 2}}}}};

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec("UTF-8");
    JsonStream stream(out, delivered);
    stream.write(QJsonObject{{"node", stream.node(&list)}});
    QCOMPARE(buffer.data(), written(QJsonObject{{"node", NodeJson::toJson(&list, delivered)}}, "UTF-8"));
    QVERIFY(buffer.data().contains("\"operations\": \"0x"));
}

// The members of row data are written in a layout made once for each key
// list: data of one kind in one list whose rows differ (in keys, in how
// many values they have, in how deep they stand, in more shapes than the
// stream keeps layouts of) each come out as their own JSON form.
void JsonStreamTest::rowDataOfManyShapesInOneList()
{
    QVERIFY(probeRegistered);
    const QStringList names{"zeta", "kind", "b", "name", "Ключ \"в\"", "properties", "a"};
    QVector<ElementDataJson::Rows> shapes;
    for (int keys = 1; keys <= names.size(); ++keys) {
        for (const int values : {keys, keys - 1}) {
            for (const int first : {0, 2}) {
                ElementDataJson::Rows row;
                row.keys = (names.mid(first) + names.mid(0, first)).mid(0, keys);
                for (int i = 0; i < values; ++i)
                    row.values.append(i % 2 ? QVariant(i) : QVariant::fromValue<qulonglong>(0xf0 + i));
                shapes.append(row);
            }
        }
    }
    QVERIFY(shapes.size() > 16);

    Module module(QStringLiteral("Probe"), nullptr);
    Element list(&module, always, Element::ContainerKind);
    list.setElementName(QStringLiteral("List"));
    list.setFetched(true);
    // Each shape three times in a row a level deeper, then three times in
    // the list itself.
    for (const ElementDataJson::Rows &shape : qAsConst(shapes)) {
        auto *group = new Element(&module, always, Element::OrdinaryKind);
        group->setElementName(QStringLiteral("group"));
        list.append(group);
        for (Element *parent : {group, &list}) {
            for (int i = 0; i < 3; ++i) {
                auto *item = new Element(&module, always, Element::OrdinaryKind);
                auto *data = new ProbeData(shape);
                data->setName(QStringLiteral("item %1").arg(i));
                data->setProperty(QStringLiteral("n"), i);
                item->setElementData(data);
                parent->append(item);
            }
        }
    }

    const QByteArray actual = streamed(QJsonObject(), "UTF-8", [&](JsonStream &stream) {
        return QJsonObject{{"node", stream.node(&list)}};
    });
    QCOMPARE(actual, written(QJsonObject{{"node", NodeJson::toJson(&list)}}, "UTF-8"));
    QVERIFY(actual.contains("\"Ключ \\\"в\\\"\": \"0xf"));
}

void JsonStreamTest::rowsAreWrittenInPlace_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("rows"); // how often values repeat
    // The keys out of order: an object lists its members sorted.
    const QStringList keys{"name", "count", "on", "Big", "ключ"};
    QTest::newRow("one row of each type")
        << keys << QVariantList{QStringLiteral("a \"b\"\t"), -12, true, QVariant::fromValue<qulonglong>(255), 1.5} << 1;
    QTest::newRow("non-ASCII and empty") << keys
                                         << QVariantList{QStringLiteral("Пользователь"), 0, false, QString(),
                                                         QVariant()}
                                         << 2;
    QTest::newRow("larger than one flush")
        << QStringList{"device", "cleanCount"} << QVariantList{QStringLiteral("/dev/sda1"), 2147483647} << 5000;
    QTest::newRow("no rows") << keys << QVariantList() << 1;
    QTest::newRow("no keys") << QStringList() << QVariantList() << 3;
}

// Rows of element data are written from the rows themselves, as the list
// of objects they stand for; a read of the data gets that list.
void JsonStreamTest::rowsAreWrittenInPlace()
{
    QFETCH(QStringList, keys);
    QFETCH(QVariantList, values);
    QFETCH(int, rows);
    ElementDataJson::Rows given;
    given.keys = keys;
    for (int i = 0; i < rows; ++i)
        given.values += values.toVector();
    const QJsonArray list = ElementDataJson::rowsToArray(given);
    QCOMPARE(list.size(), keys.isEmpty() ? 0 : rows * values.size() / keys.size());

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextStream out(&buffer);
    out.setCodec("UTF-8");
    NodeJson::DataOverrides none;
    JsonStream stream(out, none);
    const QJsonObject data{{"kind", "X"}, {"records", stream.rows(given)}};
    QCOMPARE(stream.resolved(data), QJsonValue(QJsonObject{{"kind", "X"}, {"records", list}}));
    stream.write(QJsonObject{{"data", data}, {"tasks", QJsonArray()}});
    QCOMPARE(buffer.data(),
             written(QJsonObject{{"data", QJsonObject{{"kind", "X"}, {"records", list}}}, {"tasks", QJsonArray()}},
                     "UTF-8"));
}

// The stream writes the common types of properties and rows itself, but
// not when one of them is registered as a property type: it then has the
// registered form, as ElementDataJson::variantToJson() gives it.
void JsonStreamTest::aCommonTypeRegisteredAsPropertyTypeKeepsItsForm()
{
    ElementDataJson::registerPropertyType(
        QMetaType::Short, QStringLiteral("Probe::Short"),
        [](const QVariant &value) -> QJsonValue { return QStringLiteral("short %1").arg(value.toInt()); },
        [](const QJsonValue &, bool *ok) {
            *ok = false;
            return QVariant();
        });
    Module module(QStringLiteral("Probe"), nullptr);
    Element list(&module, always, Element::ContainerKind);
    list.setFetched(true);
    auto *item = new Element(&module, always, Element::OrdinaryKind);
    auto *data = new ProbeData(ElementDataJson::Rows{{"count", "text"}, {QVariant::fromValue<short>(5), "x"}});
    data->setProperty(QStringLiteral("small"), QVariant::fromValue<short>(-3));
    data->setProperty(QStringLiteral("text"), QStringLiteral("kept"));
    item->setElementData(data);
    list.append(item);

    const QByteArray actual = streamed(QJsonObject(), "UTF-8", [&](JsonStream &stream) {
        return QJsonObject{{"node", stream.node(&list)}};
    });
    QCOMPARE(actual, written(QJsonObject{{"node", NodeJson::toJson(&list)}}, "UTF-8"));
    QVERIFY(actual.contains("\"value\": \"short -3\""));
    QVERIFY(actual.contains("\"value\": \"short 5\""));
}

QTEST_GUILESS_MAIN(JsonStreamTest)
#include "tst_jsonstream.moc"
