#pragma once

#include "jsonbuffer.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

#include <functional>
#include <vector>

class QJsonObject;
class QJsonValue;
class QTextStream;

// Writes JSON to a text stream value by value, as it is given, in the text
// QJsonDocument::toJson() gives for the same document in the same format,
// byte for byte: a large document is never built as a whole.
//
// Members are written in the order they are given. A QJsonObject keeps its
// members sorted by key, so a caller who is to write what Qt writes gives
// them in that order; value() writes a QJsonObject in its own order.
//
// The text is buffered and handed to the stream between values, whenever
// enough has gathered, and by finish().
class JsonWriter
{
public:
    explicit JsonWriter(QTextStream &out, QJsonDocument::JsonFormat format = QJsonDocument::Indented);
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void beginObject() { open(true, '{'); }
    void endObject() { close(true, '}'); }
    void beginArray() { open(false, '['); }
    void endArray() { close(false, ']'); }
    // The key of the next member of the object being written; its value
    // comes next.
    void key(const QString &key)
    {
        Q_ASSERT(!m_levels.empty() && m_levels.back().object && !m_afterKey);
        handOverWhenFull();
        beginItem();
        appendString(key);
        if (m_format == QJsonDocument::Indented)
            m_buffer.append(": ");
        else
            m_buffer.append(':');
        m_afterKey = true;
    }

    void string(const QString &text)
    {
        prepareValue();
        appendString(text);
    }
    // A whole number of up to 2^53 as its digits, any other as Qt writes a
    // double (null for infinities and NaN).
    void number(double number);
    // As number(double(number)): a QJsonValue holds no larger integers.
    void integer(qint64 number);
    void boolean(bool value);
    void null();

    // Writes objects in place of value; returns false for an object it
    // leaves to value().
    using Substitute = std::function<bool(const QJsonObject &object)>;
    // value whole. Each object in it (value included) is offered to
    // substitute first, when one is given.
    void value(const QJsonValue &value, const Substitute &substitute = nullptr);

    // Ends the document (the indented form ends with a line feed, as
    // toJson() ends it) and hands everything to the stream, flushing the
    // stream and its file. The next value begins a new document.
    void finish();

    // For text a caller makes once and writes for many values, in the
    // indented form only. depth() is the number of objects and arrays open:
    // a member or item of the innermost is indented 4 * depth() spaces.
    int depth() const { return int(m_levels.size()); }
    // A member of the object being written up to its value: the end of the
    // line before ("\n" before the first member, ",\n" before any other),
    // the indentation, the key and ": ". Its value comes next.
    void member(const QByteArray &head)
    {
        Q_ASSERT(m_format == QJsonDocument::Indented && !m_levels.empty() && m_levels.back().object && !m_afterKey);
        Q_ASSERT(head.startsWith(m_levels.back().empty ? "\n" : ",\n"));
        handOverWhenFull();
        m_buffer.append(head);
        m_levels.back().empty = false;
        m_afterKey = true;
    }
    // The buffer to write one whole value to as JSON text, directly.
    JsonBuffer &rawValue()
    {
        prepareValue();
        return m_buffer;
    }

private:
    struct Level
    {
        bool object;
        bool empty = true;
    };

    // What every value needs first: after a key nothing (the key checked
    // the buffer), else the buffer handed over when full (text between two
    // values is never inside a UTF-8 sequence) and, in an array, the end of
    // the item before and the indentation.
    void prepareValue()
    {
        if (m_afterKey) {
            m_afterKey = false;
            return;
        }
        handOverWhenFull();
        if (!m_levels.empty())
            beginItem();
    }
    void handOverWhenFull()
    {
        if (Q_UNLIKELY(m_buffer.size() > flushSize))
            writeOut();
    }
    // The end of the item before and the indentation (the writer's
    // hottest few lines: a list of 100,000 nodes passes them millions of
    // times).
    void beginItem()
    {
        Level &level = m_levels.back();
        if (m_format == QJsonDocument::Indented) {
            if (level.empty)
                m_buffer.append('\n');
            else
                m_buffer.append(",\n");
            m_buffer.appendIndent(depth());
        } else if (!level.empty) {
            m_buffer.append(',');
        }
        level.empty = false;
    }
    void open(bool object, char bracket)
    {
        prepareValue();
        m_buffer.append(bracket);
        m_levels.push_back(Level{object});
    }
    void close(bool object, char bracket)
    {
        Q_ASSERT(!m_levels.empty() && m_levels.back().object == object && !m_afterKey);
        Q_UNUSED(object);
        m_levels.pop_back();
        // Qt ends even an empty object or array on a line of its own.
        if (m_format == QJsonDocument::Indented) {
            m_buffer.append('\n');
            m_buffer.appendIndent(depth());
        }
        m_buffer.append(bracket);
    }
    void appendString(const QString &text);
    void writeValue(const QJsonValue &value, const Substitute *substitute);
    void writeOut();

    static constexpr int flushSize = 1 << 16;

    QTextStream &m_out;
    const QJsonDocument::JsonFormat m_format;
    std::vector<Level> m_levels; // the open objects and arrays, the innermost last
    bool m_afterKey = false;
    // The JSON of the last few strings of static text written (a kind, a
    // node type, the empty name of every item), by their data: such text
    // never changes nor goes away, so the same data is the same text.
    struct StaticString
    {
        const void *data = nullptr;
        QByteArray json;
    };
    static constexpr int staticStringsKept = 4;
    StaticString m_staticStrings[staticStringsKept];
    int m_nextStaticString = 0;
    JsonBuffer m_buffer;
};
