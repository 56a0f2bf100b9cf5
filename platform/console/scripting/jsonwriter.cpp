#include "jsonwriter.h"

#include <QFileDevice>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextCodec>
#include <QTextStream>

#include <cmath>

namespace {

// The largest whole number a double holds exactly, with all below it.
constexpr double largestExactInteger = 9007199254740992.0; // 2^53

// value's text as Qt's writer gives it: "[value]" in the compact form holds
// it exactly as either form writes it.
QByteArray qtText(const QJsonValue &value)
{
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

} // namespace

JsonWriter::JsonWriter(QTextStream &out, QJsonDocument::JsonFormat format)
    : m_out(out)
    , m_format(format)
{
    // Reserved, the buffer keeps its memory when it is handed over.
    m_buffer.reserve(2 * flushSize);
    m_levels.reserve(64);
}

void JsonWriter::number(double number)
{
    // Most numbers are whole (ids, counts): written without Qt's writer.
    if (std::trunc(number) == number && std::fabs(number) <= largestExactInteger) {
        prepareValue();
        m_buffer.appendInt(qint64(number));
        return;
    }
    const QByteArray text = qtText(number);
    prepareValue();
    m_buffer.append(text);
}

void JsonWriter::integer(qint64 number)
{
    if (number >= -qint64(largestExactInteger) && number <= qint64(largestExactInteger)) {
        prepareValue();
        m_buffer.appendInt(number);
        return;
    }
    this->number(double(number));
}

void JsonWriter::boolean(bool value)
{
    prepareValue();
    if (value)
        m_buffer.append("true");
    else
        m_buffer.append("false");
}

void JsonWriter::null()
{
    prepareValue();
    m_buffer.append("null");
}

void JsonWriter::value(const QJsonValue &value, const Substitute &substitute)
{
    writeValue(value, substitute ? &substitute : nullptr);
}

void JsonWriter::writeValue(const QJsonValue &value, const Substitute *substitute)
{
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (substitute && (*substitute)(object))
            return;
        beginObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            key(it.key());
            writeValue(it.value(), substitute);
        }
        endObject();
        return;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        beginArray();
        for (const QJsonValue &item : array)
            writeValue(item, substitute);
        endArray();
        return;
    }
    case QJsonValue::String:
        string(value.toString());
        return;
    case QJsonValue::Double:
        number(value.toDouble());
        return;
    case QJsonValue::Bool:
        boolean(value.toBool());
        return;
    case QJsonValue::Null:
        null();
        return;
    case QJsonValue::Undefined:
        break;
    }
    // What Qt makes of it in a document.
    const QByteArray text = qtText(value);
    prepareValue();
    m_buffer.append(text);
}

void JsonWriter::finish()
{
    Q_ASSERT(m_levels.empty() && !m_afterKey);
    if (m_format == QJsonDocument::Indented)
        m_buffer.append('\n');
    writeOut();
    m_out.flush();
    // The bytes writeOut() put straight on the device sit in its buffer
    // when the stream itself had nothing left to flush.
    if (auto *file = qobject_cast<QFileDevice *>(m_out.device()))
        file->flush();
}

void JsonWriter::appendString(const QString &text)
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

void JsonWriter::writeOut()
{
    // Called between values and at the end only: the buffer holds whole
    // UTF-8 sequences, which a stream in another encoding converts.
    if (m_buffer.size() == 0)
        return;
    QIODevice *device = m_out.device();
    const QTextCodec *codec = m_out.codec();
    if (device && codec && codec->mibEnum() == 106) {
        // UTF-8 out: the bytes are already what the stream would write.
        m_out.flush();
        device->write(m_buffer.constData(), m_buffer.size());
    } else {
        m_out << QByteArray::fromRawData(m_buffer.constData(), m_buffer.size());
    }
    m_buffer.clear();
}
