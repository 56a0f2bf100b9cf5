#include "jsonstream.h"

#include "element.h"
#include "treenode.h"

#include <algorithm>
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

// How many names ahead writeStrings() asks for a name's memory.
constexpr int prefetchDistance = 16;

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
    : m_writer(out)
    , m_placeholders([this](const QJsonObject &object) { return writePlaceholder(object); })
    , m_readData(readData)
{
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
    // The document itself is never a placeholder, its members may be.
    m_writer.beginObject();
    for (auto it = document.begin(); it != document.end(); ++it) {
        m_writer.key(it.key());
        writeValue(it.value());
    }
    m_writer.endObject();
    m_writer.finish();
}

bool JsonStream::writePlaceholder(const QJsonObject &object)
{
    if (object.size() != 1)
        return false;
    const auto member = object.begin();
    const QString key = member.key();
    if (key == nodeKey)
        writeNode(m_nodes.value(member.value().toInt()));
    else if (key == stringsKey)
        writeStrings(m_lists.at(member.value().toInt()));
    else if (key == rowsKey)
        writeRows(m_rows.value(member.value().toInt()));
    else
        return false;
    return true;
}

void JsonStream::writeValue(const QJsonValue &value)
{
    m_writer.value(value, m_placeholders);
}

void JsonStream::writeNode(TreeNode *node)
{
    if (!node) {
        m_writer.null();
        return;
    }
    // The members of NodeJson::toJson(), written straight from the node in
    // the key order of a QJsonObject: building an object for each of
    // 100,000 nodes cost several times the read that made them.
    const auto *element = qobject_cast<const Element *>(node);
    m_writer.beginObject();
    const NodeHeads &heads = nodeHeads(m_writer.depth());
    m_writer.member(heads.caption);
    m_writer.string(element ? element->caption() : QString());
    if (NodeJson::showsChildren(node, element)) {
        m_writer.member(heads.children);
        writeChildren(node);
    }
    m_writer.member(heads.data);
    const auto delivered = m_readData.constFind(node);
    if (delivered != m_readData.constEnd())
        writeValue(*delivered);
    else if (element && element->elementData())
        writeData(*element->elementData());
    else
        m_writer.null();
    m_writer.member(heads.name);
    m_writer.string(node->nodeName());
    m_writer.member(heads.operations);
    JsonBuffer &operations = m_writer.rawValue();
    operations.append("\"0x");
    operations.appendHex(element ? element->availableOperations() : 0);
    operations.append('"');
    m_writer.member(heads.title);
    m_writer.string(element ? element->title() : noText());
    m_writer.member(heads.type);
    m_writer.string(element ? element->operationType() : noText());
    m_writer.endObject();
}

const JsonStream::NodeHeads &JsonStream::nodeHeads(int depth)
{
    const std::size_t at = std::size_t(depth);
    if (at < m_nodeHeads.size() && m_nodeHeads[at])
        return *m_nodeHeads[at];
    if (at >= m_nodeHeads.size())
        m_nodeHeads.resize(at + 1);
    // The keys at the members' depth, each after the end of the line before.
    const auto head = [depth](const char *before, const char *key) {
        JsonBuffer text;
        text.append(before, int(std::strlen(before)));
        text.appendIndent(depth);
        text.append(key, int(std::strlen(key)));
        return text.toByteArray();
    };
    auto heads = std::make_unique<NodeHeads>();
    heads->caption = head("\n", "\"caption\": ");
    heads->children = head(",\n", "\"children\": ");
    heads->data = head(",\n", "\"data\": ");
    heads->name = head(",\n", "\"name\": ");
    heads->operations = head(",\n", "\"operations\": ");
    heads->title = head(",\n", "\"title\": ");
    heads->type = head(",\n", "\"type\": ");
    m_nodeHeads[at] = std::move(heads);
    return *m_nodeHeads[at];
}

void JsonStream::writeData(const ElementData &data)
{
    // As the writer writes ElementDataJson::toJson(data). A kind that gives
    // its members as a row has them written straight from the row, in the
    // layout made for its keys; any other kind's as an object.
    const ElementDataJson::MembersWriter &rowWriter = membersWriter(data.kind());
    if (!rowWriter) {
        writeDataObject(data);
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
        = dataLayout(row.keys, qMin(row.keys.size(), row.values.size()), m_writer.depth()).members();
    m_writer.beginObject();
    for (const JsonDataLayout::Member &member : members) {
        m_writer.member(member.head);
        switch (member.source) {
        case JsonDataLayout::Kind:
            m_writer.string(data.kind());
            break;
        case JsonDataLayout::Name:
            m_writer.string(data.name());
            break;
        case JsonDataLayout::Properties:
            writeProperties(data.properties());
            break;
        default:
            writeCell(row.values.at(member.source));
        }
    }
    m_writer.endObject();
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

void JsonStream::writeDataObject(const ElementData &data)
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
    m_writer.beginObject();
    for (auto it = own.begin(); it != own.end(); ++it) {
        const QString key = it.key();
        // The three before key, key in place of the one of its name.
        for (; fixed != None && fixedKeys[fixed] < key; ++fixed)
            writeFixed(data, fixed);
        if (fixed != None && fixedKeys[fixed] == key)
            ++fixed;
        m_writer.key(key);
        writeValue(it.value());
    }
    for (; fixed != None; ++fixed)
        writeFixed(data, fixed);
    m_writer.endObject();
    m_lists.resize(lists);
}

void JsonStream::writeFixed(const ElementData &data, int which)
{
    switch (which) {
    case 0:
        m_writer.key(QStringLiteral("kind"));
        m_writer.string(data.kind());
        break;
    case 1:
        m_writer.key(QStringLiteral("name"));
        m_writer.string(data.name());
        break;
    default:
        m_writer.key(QStringLiteral("properties"));
        writeProperties(data.properties());
    }
}

void JsonStream::writeProperties(const QVariantMap &properties)
{
    // As the writer writes them as a QJsonObject: a QVariantMap is in the
    // same key order.
    m_writer.beginObject();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        m_writer.key(it.key());
        writeCell(it.value());
    }
    m_writer.endObject();
}

void JsonStream::writeStrings(const QStringList &strings)
{
    // As the writer writes a QJsonArray of these strings. A category's users
    // are many thousand names; the writer hands its text on as it fills, so
    // that it stays in the cache.
    m_writer.beginArray();
    const int count = strings.size();
    for (int i = 0; i < count; ++i) {
        // The names lie all over the heap: waiting for each one's memory in
        // turn was most of the time of writing them, so the memory of a name
        // some lines ahead is asked for early.
        if (i + prefetchDistance < count)
            prefetch(strings.at(i + prefetchDistance));
        m_writer.string(strings.at(i));
    }
    m_writer.endArray();
}

void JsonStream::writeRows(const ElementDataJson::Rows &rows)
{
    // As the writer writes ElementDataJson::rowsToArray(rows): the members
    // of each object in key order. The heads of the members are the same in
    // every row, so they are made once.
    const int columns = rows.keys.size();
    QVector<int> order(columns);
    for (int column = 0; column < columns; ++column)
        order[column] = column;
    std::sort(order.begin(), order.end(), [&rows](int a, int b) { return rows.keys.at(a) < rows.keys.at(b); });
    // In the list, in a row of it.
    const int memberDepth = m_writer.depth() + 2;
    QVector<QByteArray> heads;
    for (int i = 0; i < columns; ++i) {
        JsonBuffer head;
        head.append(i > 0 ? ",\n" : "\n");
        head.appendIndent(memberDepth);
        head.appendString(rows.keys.at(order.at(i)));
        head.append(": ");
        heads.append(head.toByteArray());
    }
    // Rows without members are no rows (as rowsToArray() takes them).
    const int count = columns == 0 ? 0 : rows.values.size() / columns;
    m_writer.beginArray();
    for (int row = 0; row < count; ++row) {
        m_writer.beginObject();
        for (int i = 0; i < columns; ++i) {
            m_writer.member(heads.at(i));
            writeCell(rows.values.at(row * columns + order.at(i)));
        }
        m_writer.endObject();
    }
    m_writer.endArray();
}

void JsonStream::writeCell(const QVariant &value)
{
    // The common types straight (the properties of every user, the rows of
    // the audit and capabilities data), as ElementDataJson::variantToJson()
    // converts them; any other through it.
    const int type = m_plainCells ? value.userType() : QMetaType::UnknownType;
    switch (type) {
    case QMetaType::QString:
        m_writer.string(*static_cast<const QString *>(value.constData()));
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        m_writer.integer(value.toInt());
        return;
    case QMetaType::LongLong:
        m_writer.number(double(*static_cast<const qlonglong *>(value.constData())));
        return;
    case QMetaType::Bool:
        m_writer.boolean(*static_cast<const bool *>(value.constData()));
        return;
    case QMetaType::ULongLong: {
        // As ElementDataJson::hex().
        JsonBuffer &hex = m_writer.rawValue();
        hex.append("\"0x");
        hex.appendHex(*static_cast<const qulonglong *>(value.constData()));
        hex.append('"');
        return;
    }
    case QMetaType::QStringList:
        writeStrings(*static_cast<const QStringList *>(value.constData()));
        return;
    default:
        // A value of element data is data through and through, whatever
        // its keys: nothing in it is the stream's (which also means that no
        // element data is written while a row of it is).
        m_writer.value(ElementDataJson::variantToJson(value));
    }
}

void JsonStream::writeChildren(TreeNode *node)
{
    const QList<TreeNode *> children = node->childNodes();
    m_writer.beginArray();
    for (TreeNode *child : children)
        writeNode(child);
    m_writer.endArray();
}
