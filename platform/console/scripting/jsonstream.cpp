#include "jsonstream.h"

#include "element.h"
#include "treenode.h"

#include <QFileDevice>
#include <QIODevice>
#include <QJsonDocument>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Keys no document of the console uses (a control character begins them),
// so a placeholder cannot be mistaken for data.
const QString nodeKey = QStringLiteral("\x01tesk-node");
const QString stringsKey = QStringLiteral("\x01tesk-strings");
const QString rowsKey = QStringLiteral("\x01tesk-rows");

// The number of the rows a placeholder stands for, or -1.
int rowsPlaceholder(const QJsonValue &value)
{
    if (!value.isObject())
        return -1;
    const QJsonObject object = value.toObject();
    if (object.size() != 1 || object.begin().key() != rowsKey)
        return -1;
    return object.begin().value().toInt();
}

// Written out once this much is buffered (at a line end, so that the
// stream never gets part of a UTF-8 sequence).
constexpr int flushSize = 1 << 16;

// How many names ahead writeStrings() asks for a name's memory.
constexpr int prefetchDistance = 16;

// The largest whole number a double holds exactly, with all below it.
constexpr double largestExactInteger = 9007199254740992.0; // 2^53

// The types writeCell() writes itself, as ElementDataJson::variantToJson()
// converts them.
constexpr int plainCellTypes[]
    = {QMetaType::QString, QMetaType::Int,      QMetaType::UInt, QMetaType::Short,     QMetaType::UShort,
       QMetaType::UChar,   QMetaType::LongLong, QMetaType::Bool, QMetaType::ULongLong, QMetaType::QStringList};

// The text of a node that is no element: an lvalue, so that a node's title
// and type are written from the element, not from a copy.
const QString &noText()
{
    static const QString empty;
    return empty;
}

// How many layouts of element data a stream keeps.
constexpr std::size_t layoutsKept = 16;

// Asks for the memory of text (its header, with the characters after it)
// without waiting for it. data_ptr() only hands out the pointer.
inline void prefetch(const QString &text)
{
    __builtin_prefetch(const_cast<QString &>(text).data_ptr());
}

} // namespace

JsonStream::JsonStream(QTextStream &out, const NodeJson::DataOverrides &readData)
    : m_out(out)
    , m_readData(readData)
{
    // Reserved, the buffer keeps its memory when a flush empties it.
    m_buffer.reserve(2 * flushSize);
}

QJsonObject JsonStream::node(TreeNode *node)
{
    m_nodes.append(node);
    return QJsonObject{{nodeKey, m_nodes.size() - 1}};
}

QJsonValue JsonStream::rows(const ElementDataJson::Rows &rows)
{
    const int number = m_nextRows++;
    m_rows.insert(number, rows);
    return QJsonObject{{rowsKey, number}};
}

QJsonValue JsonStream::resolved(const QJsonValue &data) const
{
    if (!data.isObject())
        return data;
    QJsonObject object = data.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const int number = rowsPlaceholder(it.value());
        if (number >= 0)
            it.value() = ElementDataJson::rowsToArray(m_rows.value(number));
    }
    return object;
}

void JsonStream::forget(const QJsonValue &data)
{
    const QJsonObject object = data.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const int number = rowsPlaceholder(it.value());
        if (number >= 0)
            m_rows.remove(number);
    }
}

void JsonStream::write(const QJsonObject &document)
{
    m_kindMembers = KindMembers();
    m_plainCells = std::none_of(std::begin(plainCellTypes), std::end(plainCellTypes),
                                [](int type) { return ElementDataJson::hasPropertyType(type); });
    // As QJsonDocument::toJson(Indented): the top object ends with a line feed.
    writeObject(document, 0);
    m_buffer.append('\n');
    flushLines(true);
    m_out.flush();
    // The bytes flushLines() put straight on the device sit in its buffer
    // when the stream itself had nothing left to flush.
    if (auto *file = qobject_cast<QFileDevice *>(m_out.device()))
        file->flush();
}

void JsonStream::writeValue(const QJsonValue &value, int indent, Placeholders placeholders)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (placeholders == Placeholders::Written) {
            writeObject(object, indent, placeholders);
            return;
        }
        if (object.size() == 1 && object.begin().key() == nodeKey) {
            writeNode(m_nodes.value(object.begin().value().toInt()), indent);
            return;
        }
        if (object.size() == 1 && object.begin().key() == stringsKey) {
            writeStrings(m_lists.at(object.begin().value().toInt()), indent);
            return;
        }
        if (object.size() == 1 && object.begin().key() == rowsKey) {
            writeRows(m_rows.value(object.begin().value().toInt()), indent);
            return;
        }
        writeObject(object, indent);
        return;
    }
    case QJsonValue::Array:
        writeArray(value.toArray(), indent, placeholders);
        return;
    case QJsonValue::String:
        writeString(value.toString());
        return;
    default:
        writeScalar(value);
    }
}

void JsonStream::writeObject(const QJsonObject &object, int indent, Placeholders placeholders)
{
    m_buffer.append("{\n");
    for (auto it = object.begin(); it != object.end();) {
        m_buffer.appendIndent(indent + 1);
        writeString(it.key());
        m_buffer.append(": ");
        writeValue(it.value(), indent + 1, placeholders);
        ++it;
        m_buffer.appendLineEnd(it == object.end());
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    m_buffer.appendIndent(indent);
    m_buffer.append('}');
}

void JsonStream::writeArray(const QJsonArray &array, int indent, Placeholders placeholders)
{
    m_buffer.append("[\n");
    for (int i = 0; i < array.size(); ++i) {
        m_buffer.appendIndent(indent + 1);
        writeValue(array.at(i), indent + 1, placeholders);
        m_buffer.appendLineEnd(i + 1 == array.size());
    }
    m_buffer.appendIndent(indent);
    m_buffer.append(']');
}

void JsonStream::writeNode(TreeNode *node, int indent)
{
    if (!node) {
        m_buffer.append("null");
        return;
    }
    // The members of NodeJson::toJson(), written straight from the node in
    // the key order of a QJsonObject: building an object for each of
    // 100,000 nodes cost several times the read that made them.
    const auto *element = qobject_cast<const Element *>(node);
    const NodeHeads &heads = nodeHeads(indent);
    m_buffer.append(heads.open);
    writeString(element ? element->caption() : QString());
    if (NodeJson::showsChildren(node, element)) {
        m_buffer.append(heads.children);
        writeChildren(node, indent + 1);
    }
    m_buffer.append(heads.data);
    const auto delivered = m_readData.constFind(node);
    if (delivered != m_readData.constEnd())
        writeValue(*delivered, indent + 1);
    else if (element && element->elementData())
        writeData(*element->elementData(), indent + 1);
    else
        m_buffer.append("null");
    m_buffer.append(heads.name);
    writeString(node->nodeName());
    m_buffer.append(heads.operations);
    m_buffer.appendHex(element ? element->availableOperations() : 0);
    m_buffer.append(heads.title);
    writeString(element ? element->title() : noText());
    m_buffer.append(heads.type);
    writeString(element ? element->operationType() : noText());
    m_buffer.append(heads.close);
    if (m_buffer.size() > flushSize)
        flushLines(false);
}

const JsonStream::NodeHeads &JsonStream::nodeHeads(int indent)
{
    const std::size_t depth = std::size_t(indent);
    if (depth < m_nodeHeads.size() && m_nodeHeads[depth])
        return *m_nodeHeads[depth];
    if (depth >= m_nodeHeads.size())
        m_nodeHeads.resize(depth + 1);
    // The keys at the members' depth, each after the end of the member
    // before, as writeObject() writes NodeJson::toJson().
    const auto head = [indent](const char *before, const char *key) {
        JsonBuffer text;
        text.append(before, int(std::strlen(before)));
        text.appendIndent(indent + 1);
        text.append(key, int(std::strlen(key)));
        return text.toByteArray();
    };
    auto heads = std::make_unique<NodeHeads>();
    heads->open = head("{\n", "\"caption\": ");
    heads->children = head(",\n", "\"children\": ");
    heads->data = head(",\n", "\"data\": ");
    heads->name = head(",\n", "\"name\": ");
    heads->operations = head(",\n", "\"operations\": \"0x");
    heads->title = head("\",\n", "\"title\": ");
    heads->type = head(",\n", "\"type\": ");
    JsonBuffer close;
    close.append('\n');
    close.appendIndent(indent);
    close.append('}');
    heads->close = close.toByteArray();
    m_nodeHeads[depth] = std::move(heads);
    return *m_nodeHeads[depth];
}

void JsonStream::writeData(const ElementData &data, int indent)
{
    // As writeObject() writes ElementDataJson::toJson(data). A kind that
    // gives its members as a row has them written straight from the row, in
    // the layout made for its keys; any other kind's as an object.
    const ElementDataJson::MembersWriter &rowWriter = membersWriter(data.kind());
    if (!rowWriter) {
        writeDataObject(data, indent);
        return;
    }
    // The row of the data before, its values emptied: their memory is used
    // again, and its keys are most often the ones the writer sets again,
    // which then costs nothing. The row and the layout are used by
    // reference: nothing written below writes element data in turn (a
    // cell's value is written as data only, see writeCell()), so neither
    // changes nor goes before the loop ends.
    ElementDataJson::Rows &row = m_row;
    row.values.clear();
    rowWriter(data, &row);
    const QVector<JsonDataLayout::Member> &members
        = dataLayout(row.keys, qMin(row.keys.size(), row.values.size()), indent).members();
    m_buffer.append('{');
    for (const JsonDataLayout::Member &member : members) {
        m_buffer.append(member.head);
        switch (member.source) {
        case JsonDataLayout::Kind:
            writeString(data.kind());
            break;
        case JsonDataLayout::Name:
            writeString(data.name());
            break;
        case JsonDataLayout::Properties:
            writeProperties(data.properties(), indent + 1);
            break;
        default:
            writeCell(row.values.at(member.source), indent + 1);
        }
    }
    m_buffer.append('\n');
    m_buffer.appendIndent(indent);
    m_buffer.append('}');
}

const ElementDataJson::MembersWriter &JsonStream::membersWriter(const QString &kind)
{
    // The same data as the kind kept is the same text (the copy kept holds
    // it): no compare of the characters for every node of a list.
    if (!m_kindMembers.known || (!kind.isSharedWith(m_kindMembers.kind) && m_kindMembers.kind != kind)) {
        m_kindMembers = {true, kind, ElementDataJson::membersWriter(kind)};
        // The keys kept in the row were another kind's.
        m_row.keys.clear();
    }
    return m_kindMembers.writer;
}

const JsonDataLayout &JsonStream::dataLayout(const QStringList &keys, int count, int indent)
{
    for (const auto &layout : m_layouts) {
        if (layout->isFor(keys, count, indent))
            return *layout;
    }
    // A kind whose keys change from node to node does not grow the list.
    if (m_layouts.size() == layoutsKept)
        m_layouts.erase(m_layouts.begin());
    m_layouts.push_back(std::make_unique<JsonDataLayout>(keys, count, indent));
    return *m_layouts.back();
}

void JsonStream::writeDataObject(const ElementData &data, int indent)
{
    // "kind", "name" and "properties" (in this order) merged by key with
    // the kind's own members as an object, which take the place of one of
    // the three of the same name; the lists of this data stay until it is
    // written.
    const int lists = m_lists.size();
    const QJsonObject own = NodeJson::dataFields(data, [this](const QStringList &list) -> QJsonValue {
        m_lists.append(list);
        return QJsonObject{{stringsKey, m_lists.size() - 1}};
    });

    enum Fixed { Kind, Name, Properties, None };
    static const QString fixedKeys[] = {QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("properties")};
    int fixed = Kind;
    bool first = true;
    m_buffer.append('{');
    for (auto it = own.begin(); it != own.end(); ++it) {
        const QString key = it.key();
        // The three before key, key in place of the one of its name.
        for (; fixed != None && fixedKeys[fixed] < key; ++fixed)
            writeFixed(data, fixed, &first, indent);
        if (fixed != None && fixedKeys[fixed] == key)
            ++fixed;
        writeKey(key, &first, indent);
        writeValue(it.value(), indent + 1);
    }
    for (; fixed != None; ++fixed)
        writeFixed(data, fixed, &first, indent);
    m_buffer.append('\n');
    m_buffer.appendIndent(indent);
    m_buffer.append('}');
    m_lists.resize(lists);
}

void JsonStream::writeKey(const QString &key, bool *first, int indent)
{
    // The line before, ended: "{" or the member before.
    if (*first)
        m_buffer.append('\n');
    else
        m_buffer.append(",\n");
    *first = false;
    m_buffer.appendIndent(indent + 1);
    writeString(key);
    m_buffer.append(": ");
}

void JsonStream::writeFixed(const ElementData &data, int which, bool *first, int indent)
{
    switch (which) {
    case 0:
        writeKey(QStringLiteral("kind"), first, indent);
        writeString(data.kind());
        break;
    case 1:
        writeKey(QStringLiteral("name"), first, indent);
        writeString(data.name());
        break;
    default:
        writeKey(QStringLiteral("properties"), first, indent);
        writeProperties(data.properties(), indent + 1);
    }
}

void JsonStream::writeProperties(const QVariantMap &properties, int indent)
{
    // As writeObject() writes them as a QJsonObject: a QVariantMap is in
    // the same key order.
    m_buffer.append("{\n");
    for (auto it = properties.cbegin(); it != properties.cend();) {
        m_buffer.appendIndent(indent + 1);
        writeString(it.key());
        m_buffer.append(": ");
        writeCell(it.value(), indent + 1);
        ++it;
        m_buffer.appendLineEnd(it == properties.cend());
    }
    m_buffer.appendIndent(indent);
    m_buffer.append('}');
}

void JsonStream::writeStrings(const QStringList &strings, int indent)
{
    // As writeArray() writes a QJsonArray of these strings. A category's
    // users are many thousand names; the buffer is written out as it fills,
    // so that it stays in the cache.
    m_buffer.append("[\n");
    const int count = strings.size();
    for (int i = 0; i < count; ++i) {
        // The names lie all over the heap: waiting for each one's memory in
        // turn was most of the time of writing them, so the memory of a name
        // some lines ahead is asked for early.
        if (i + prefetchDistance < count)
            prefetch(strings.at(i + prefetchDistance));
        m_buffer.appendIndent(indent + 1);
        writeString(strings.at(i));
        m_buffer.appendLineEnd(i + 1 == count);
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    m_buffer.appendIndent(indent);
    m_buffer.append(']');
}

void JsonStream::writeRows(const ElementDataJson::Rows &rows, int indent)
{
    // As writeArray() writes ElementDataJson::rowsToArray(rows): the members
    // of each object in key order. The text around the values is the same
    // in every row, so it is made once.
    const int columns = rows.keys.size();
    QVector<int> order(columns);
    for (int column = 0; column < columns; ++column)
        order[column] = column;
    std::sort(order.begin(), order.end(), [&rows](int a, int b) { return rows.keys.at(a) < rows.keys.at(b); });
    QVector<QByteArray> keys; // each key line up to its value
    for (int i = 0; i < columns; ++i) {
        JsonBuffer key;
        if (i > 0)
            key.append(",\n");
        key.appendIndent(indent + 2);
        key.appendString(rows.keys.at(order.at(i)));
        key.append(": ");
        keys.append(key.toByteArray());
    }
    const QByteArray open = QByteArray(4 * (indent + 1), ' ') + "{\n";
    const QByteArray close = '\n' + QByteArray(4 * (indent + 1), ' ') + '}';
    // Rows without members are no rows (as rowsToArray() takes them).
    const int count = columns == 0 ? 0 : rows.values.size() / columns;
    m_buffer.append("[\n");
    for (int row = 0; row < count; ++row) {
        m_buffer.append(open);
        for (int i = 0; i < columns; ++i) {
            m_buffer.append(keys.at(i));
            writeCell(rows.values.at(row * columns + order.at(i)), indent + 2);
        }
        m_buffer.append(close);
        m_buffer.appendLineEnd(row + 1 == count);
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    m_buffer.appendIndent(indent);
    m_buffer.append(']');
}

void JsonStream::writeCell(const QVariant &value, int indent)
{
    // The common types straight (the properties of every user, the rows of
    // the audit and capabilities data), as ElementDataJson::variantToJson()
    // converts them; any other through it.
    const int type = m_plainCells ? value.userType() : QMetaType::UnknownType;
    switch (type) {
    case QMetaType::QString:
        writeString(*static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        m_buffer.appendInt(value.toInt());
        return;
    case QMetaType::LongLong:
        writeNumber(double(*static_cast<const qlonglong *>(value.constData())));
        return;
    case QMetaType::Bool:
        if (*static_cast<const bool *>(value.constData()))
            m_buffer.append("true");
        else
            m_buffer.append("false");
        return;
    case QMetaType::ULongLong:
        // As ElementDataJson::hex().
        m_buffer.append("\"0x");
        m_buffer.appendHex(*static_cast<const qulonglong *>(value.constData()));
        m_buffer.append('"');
        return;
    case QMetaType::QStringList:
        writeStrings(*static_cast<const QStringList *>(value.constData()), indent);
        return;
    default:
        // A value of element data is data through and through, whatever
        // its keys: nothing in it is the stream's (which also means that no
        // element data is written while a row of it is).
        writeValue(ElementDataJson::variantToJson(value), indent, Placeholders::Written);
    }
}

void JsonStream::writeChildren(TreeNode *node, int indent)
{
    const QList<TreeNode *> children = node->childNodes();
    m_buffer.append("[\n");
    for (int i = 0; i < children.size(); ++i) {
        m_buffer.appendIndent(indent + 1);
        writeNode(children.at(i), indent + 1);
        m_buffer.appendLineEnd(i + 1 == children.size());
    }
    m_buffer.appendIndent(indent);
    m_buffer.append(']');
}

void JsonStream::writeString(const QString &text)
{
    // Every item of a list repeats its kind, type and empty name: text of
    // static data (literals, the empty string) is encoded once.
    const QString::DataPtr data = const_cast<QString &>(text).data_ptr();
    if (!data->ref.isStatic()) {
        m_buffer.appendString(text);
        return;
    }
    for (const StaticString &known : m_staticStrings) {
        if (known.data == data) {
            m_buffer.append(known.json);
            return;
        }
    }
    const int start = m_buffer.size();
    m_buffer.appendString(text);
    StaticString &slot = m_staticStrings[m_nextStaticString];
    m_nextStaticString = (m_nextStaticString + 1) % staticStringsKept;
    slot.data = data;
    slot.json = QByteArray(m_buffer.constData() + start, m_buffer.size() - start);
}

void JsonStream::writeScalar(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        if (value.toBool())
            m_buffer.append("true");
        else
            m_buffer.append("false");
        return;
    case QJsonValue::Null:
        m_buffer.append("null");
        return;
    case QJsonValue::Double:
        writeNumber(value.toDouble());
        return;
    default:
        break;
    }
    // "[value]" in the compact form holds the value's text exactly as the
    // indented form writes it.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    m_buffer.append(text.constData() + 1, text.size() - 2);
}

void JsonStream::writeNumber(double number)
{
    // Qt writes a whole number of up to 2^53 as its digits (the uid and gid
    // of every user); any other number as Qt's writer gives it.
    if (std::trunc(number) == number && std::fabs(number) <= largestExactInteger) {
        m_buffer.appendInt(qint64(number));
        return;
    }
    const QByteArray text = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
    m_buffer.append(text.constData() + 1, text.size() - 2);
}

void JsonStream::flushLines(bool all)
{
    const int cut = all ? m_buffer.size() : m_buffer.endOfLastLine();
    if (cut <= 0)
        return;
    QIODevice *device = m_out.device();
    const QTextCodec *codec = m_out.codec();
    if (device && codec && codec->mibEnum() == 106) {
        // UTF-8 out: the bytes are already what the stream would write.
        m_out.flush();
        device->write(m_buffer.constData(), cut);
    } else {
        m_out << QByteArray::fromRawData(m_buffer.constData(), cut);
    }
    m_buffer.removeFront(cut);
}
