#include "jsonstream.h"

#include "element.h"
#include "treenode.h"

#include <QFileDevice>
#include <QIODevice>
#include <QJsonDocument>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <charconv>
#include <cstring>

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

// Asks for the memory of text (its header, with the characters after it)
// without waiting for it. data_ptr() only hands out the pointer.
inline void prefetch(const QString &text)
{
    __builtin_prefetch(const_cast<QString &>(text).data_ptr());
}

// Writes text as a JSON string, quotes included, to out (text.size() + 2
// bytes) when it is printable ASCII without quote and backslash, which then
// stands as it is; false for anything else, which Qt's own writer escapes
// and encodes. One pass copies and checks at once.
bool copyPlain(const QString &text, char *out)
{
    *out++ = '"';
    const ushort *c = reinterpret_cast<const ushort *>(text.constData());
    const ushort *const end = c + text.size();
    bool plain = true;
    for (; c != end; ++c) {
        const ushort u = *c;
        plain &= u >= 0x20 && u < 0x7f && u != '"' && u != '\\';
        *out++ = char(u);
    }
    *out = '"';
    return plain;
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
    // As QJsonDocument::toJson(Indented): the top object ends with a line feed.
    writeObject(document, 0);
    m_buffer += '\n';
    flushLines(true);
    m_out.flush();
    // The bytes flushLines() put straight on the device sit in its buffer
    // when the stream itself had nothing left to flush.
    if (auto *file = qobject_cast<QFileDevice *>(m_out.device()))
        file->flush();
}

void JsonStream::indentTo(int indent)
{
    m_buffer.append(4 * indent, ' ');
}

void JsonStream::writeValue(const QJsonValue &value, int indent)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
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
        writeArray(value.toArray(), indent);
        return;
    case QJsonValue::String:
        writeString(value.toString());
        return;
    default:
        writeScalar(value);
    }
}

void JsonStream::writeObject(const QJsonObject &object, int indent)
{
    m_buffer += "{\n";
    for (auto it = object.begin(); it != object.end();) {
        indentTo(indent + 1);
        writeString(it.key());
        m_buffer += ": ";
        writeValue(it.value(), indent + 1);
        ++it;
        m_buffer += it == object.end() ? "\n" : ",\n";
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    indentTo(indent);
    m_buffer += '}';
}

void JsonStream::writeArray(const QJsonArray &array, int indent)
{
    m_buffer += "[\n";
    for (int i = 0; i < array.size(); ++i) {
        indentTo(indent + 1);
        writeValue(array.at(i), indent + 1);
        m_buffer += i + 1 == array.size() ? "\n" : ",\n";
    }
    indentTo(indent);
    m_buffer += ']';
}

void JsonStream::writeNode(TreeNode *node, int indent)
{
    if (!node) {
        m_buffer += "null";
        return;
    }
    // The members of NodeJson::toJson(), written straight from the node in
    // the key order of a QJsonObject: building an object for each of
    // 100,000 nodes cost several times the read that made them.
    const auto *element = qobject_cast<const Element *>(node);
    m_buffer += "{\n";
    indentTo(indent + 1);
    m_buffer += "\"caption\": ";
    writeString(element ? element->caption() : QString());
    m_buffer += ",\n";
    if (NodeJson::showsChildren(node)) {
        indentTo(indent + 1);
        m_buffer += "\"children\": ";
        writeChildren(node, indent + 1);
        m_buffer += ",\n";
    }
    indentTo(indent + 1);
    m_buffer += "\"data\": ";
    const auto delivered = m_readData.constFind(node);
    if (delivered != m_readData.constEnd())
        writeValue(*delivered, indent + 1);
    else if (element && element->elementData())
        writeData(*element->elementData(), indent + 1);
    else
        m_buffer += "null";
    m_buffer += ",\n";
    indentTo(indent + 1);
    m_buffer += "\"name\": ";
    writeString(node->nodeName());
    m_buffer += ",\n";
    indentTo(indent + 1);
    m_buffer += "\"operations\": \"0x";
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits,
                                   quint64(element ? element->availableOperations() : 0), 16);
    m_buffer.append(digits, int(end.ptr - digits));
    m_buffer += "\",\n";
    indentTo(indent + 1);
    m_buffer += "\"title\": ";
    writeString(element ? element->title() : QString());
    m_buffer += ",\n";
    indentTo(indent + 1);
    m_buffer += "\"type\": ";
    writeString(element ? element->operationType() : QString());
    m_buffer += '\n';
    indentTo(indent);
    m_buffer += '}';
    if (m_buffer.size() > flushSize)
        flushLines(false);
}

void JsonStream::writeData(const ElementData &data, int indent)
{
    // As writeObject() writes ElementDataJson::toJson(data): "kind", "name"
    // and "properties" (in this order) merged by key with the kind's own
    // members, which take the place of one of the three of the same name.
    // The kind's members come as a row when it gives them so (no object to
    // build), else as an object; the lists of this data stay until it is
    // written.
    const int lists = m_lists.size();
    ElementDataJson::Rows row;
    QJsonObject own;
    const bool asRow = ElementDataJson::kindMembers(data, &row);
    if (!asRow) {
        own = NodeJson::dataFields(data, [this](const QStringList &list) -> QJsonValue {
            m_lists.append(list);
            return QJsonObject{{stringsKey, m_lists.size() - 1}};
        });
    }
    QVector<int> order(asRow ? qMin(row.keys.size(), row.values.size()) : 0);
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&row](int a, int b) { return row.keys.at(a) < row.keys.at(b); });

    enum Fixed { Kind, Name, Properties, None };
    static const QString fixedKeys[] = {QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("properties")};
    int fixed = Kind;
    bool first = true;
    const auto member = [&](const QString &key) {
        // The three before key, key in place of the one of its name.
        for (; fixed != None && fixedKeys[fixed] < key; ++fixed)
            writeFixed(data, fixed, &first, indent);
        if (fixed != None && fixedKeys[fixed] == key)
            ++fixed;
        writeKey(key, &first, indent);
    };
    m_buffer += '{';
    if (asRow) {
        for (const int i : qAsConst(order)) {
            member(row.keys.at(i));
            writeCell(row.values.at(i), indent + 1);
        }
    } else {
        for (auto it = own.begin(); it != own.end(); ++it) {
            member(it.key());
            writeValue(it.value(), indent + 1);
        }
    }
    for (; fixed != None; ++fixed)
        writeFixed(data, fixed, &first, indent);
    m_buffer += '\n';
    indentTo(indent);
    m_buffer += '}';
    m_lists.resize(lists);
}

void JsonStream::writeKey(const QString &key, bool *first, int indent)
{
    m_buffer += *first ? "\n" : ",\n";
    *first = false;
    indentTo(indent + 1);
    writeString(key);
    m_buffer += ": ";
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
    m_buffer += "{\n";
    for (auto it = properties.cbegin(); it != properties.cend();) {
        indentTo(indent + 1);
        writeString(it.key());
        m_buffer += ": ";
        writeValue(ElementDataJson::variantToJson(it.value()), indent + 1);
        ++it;
        m_buffer += it == properties.cend() ? "\n" : ",\n";
    }
    indentTo(indent);
    m_buffer += '}';
}

void JsonStream::writeStrings(const QStringList &strings, int indent)
{
    // As writeArray() writes a QJsonArray of these strings. A category's
    // users are many thousand names, so each line goes into the buffer in
    // one step, and the buffer is written out as it fills, so that it stays
    // in the cache.
    m_buffer += "[\n";
    const int pad = 4 * (indent + 1);
    const int count = strings.size();
    for (int i = 0; i < count; ++i) {
        // The names lie all over the heap: waiting for each one's memory in
        // turn was most of the time of writing them, so the memory of a name
        // some lines ahead is asked for early.
        if (i + prefetchDistance < count)
            prefetch(strings.at(i + prefetchDistance));
        const QString &text = strings.at(i);
        const char *const tail = i + 1 == count ? "\n" : ",\n";
        const int tailSize = i + 1 == count ? 1 : 2;
        const int start = m_buffer.size();
        m_buffer.resize(start + pad + text.size() + 2 + tailSize);
        char *const line = m_buffer.data() + start;
        std::memset(line, ' ', std::size_t(pad));
        if (copyPlain(text, line + pad)) {
            std::memcpy(line + pad + text.size() + 2, tail, std::size_t(tailSize));
        } else {
            m_buffer.resize(start + pad);
            writeScalar(QJsonValue(text));
            m_buffer.append(tail, tailSize);
        }
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    indentTo(indent);
    m_buffer += ']';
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
        const int from = m_buffer.size();
        if (i > 0)
            m_buffer += ",\n";
        indentTo(indent + 2);
        writeString(rows.keys.at(order.at(i)));
        m_buffer += ": ";
        keys.append(m_buffer.mid(from));
        m_buffer.truncate(from);
    }
    const QByteArray open = QByteArray(4 * (indent + 1), ' ') + "{\n";
    const QByteArray close = '\n' + QByteArray(4 * (indent + 1), ' ') + '}';
    // Rows without members are no rows (as rowsToArray() takes them).
    const int count = columns == 0 ? 0 : rows.values.size() / columns;
    m_buffer += "[\n";
    for (int row = 0; row < count; ++row) {
        m_buffer += open;
        for (int i = 0; i < columns; ++i) {
            m_buffer += keys.at(i);
            writeCell(rows.values.at(row * columns + order.at(i)), indent + 2);
        }
        m_buffer += close;
        m_buffer += row + 1 == count ? "\n" : ",\n";
        if (m_buffer.size() > flushSize)
            flushLines(false);
    }
    indentTo(indent);
    m_buffer += ']';
}

void JsonStream::writeCell(const QVariant &value, int indent)
{
    // The common types straight; any other as ElementDataJson converts it.
    switch (value.userType()) {
    case QMetaType::QString:
        writeString(*static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int: {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, *static_cast<const int *>(value.constData()));
        m_buffer.append(digits, int(end.ptr - digits));
        return;
    }
    case QMetaType::Bool:
        m_buffer += value.toBool() ? "true" : "false";
        return;
    case QMetaType::ULongLong: {
        // As ElementDataJson::hex().
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits,
                                       *static_cast<const qulonglong *>(value.constData()), 16);
        m_buffer += "\"0x";
        m_buffer.append(digits, int(end.ptr - digits));
        m_buffer += '"';
        return;
    }
    default:
        writeValue(ElementDataJson::variantToJson(value), indent);
    }
}

void JsonStream::writeChildren(TreeNode *node, int indent)
{
    const QList<TreeNode *> children = node->childNodes();
    m_buffer += "[\n";
    for (int i = 0; i < children.size(); ++i) {
        indentTo(indent + 1);
        writeNode(children.at(i), indent + 1);
        m_buffer += i + 1 == children.size() ? "\n" : ",\n";
    }
    indentTo(indent);
    m_buffer += ']';
}

void JsonStream::writeString(const QString &text)
{
    const int start = m_buffer.size();
    m_buffer.resize(start + text.size() + 2);
    if (!copyPlain(text, m_buffer.data() + start)) {
        m_buffer.resize(start);
        writeScalar(QJsonValue(text));
    }
}

void JsonStream::writeScalar(const QJsonValue &value)
{
    // "[value]" in the compact form holds the value's text exactly as the
    // indented form writes it.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    m_buffer.append(text.constData() + 1, text.size() - 2);
}

void JsonStream::flushLines(bool all)
{
    const int cut = all ? m_buffer.size() : m_buffer.lastIndexOf('\n') + 1;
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
    m_buffer.remove(0, cut);
}
