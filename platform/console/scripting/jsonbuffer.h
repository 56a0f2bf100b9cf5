#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstring>

// The text of a JSON document on its way out. Pieces are copied in through
// a raw pointer after an inline check for room: a list of 100,000 nodes is
// some 55 MB in millions of pieces, and a library call for each piece (with
// its length counted and its sharing checked) cost more than the copying.
class JsonBuffer
{
public:
    JsonBuffer() = default;
    JsonBuffer(const JsonBuffer &) = delete;
    JsonBuffer &operator=(const JsonBuffer &) = delete;

    // Room for capacity bytes in all, kept when the buffer is emptied.
    void reserve(int capacity);

    int size() const { return int(m_end - m_begin); }
    const char *constData() const { return m_begin; }
    QByteArray toByteArray() const { return QByteArray(m_begin, size()); }

    void append(char c)
    {
        makeRoom(1);
        *m_end++ = c;
    }
    void append(const char *bytes, int count)
    {
        makeRoom(count);
        std::memcpy(m_end, bytes, std::size_t(count));
        m_end += count;
    }
    void append(const QByteArray &bytes) { append(bytes.constData(), bytes.size()); }
    // A string literal, its length known when compiled.
    template<std::size_t N> void append(const char (&literal)[N]) { append(literal, int(N - 1)); }
    // The end of a line in a list or an object: after a comma but for the
    // last.
    void appendLineEnd(bool last)
    {
        if (last)
            append('\n');
        else
            append(",\n");
    }
    // Four spaces for each level, as QJsonDocument indents.
    void appendIndent(int levels)
    {
        // The usual depths as one copy of a fixed size (past the end of
        // the text when it is wider than the indentation).
        const int width = 4 * levels;
        if (Q_LIKELY(width >= 0 && width <= shallowWidth)) {
            makeRoom(shallowWidth);
            std::memcpy(m_end, spaces, shallowWidth);
            m_end += width;
        } else {
            appendDeepIndent(levels);
        }
    }
    void appendInt(qint64 value);
    // Lower-case hexadecimal digits, without a prefix.
    void appendHex(quint64 value);
    // text as a JSON string, quotes included, byte for byte as
    // QJsonDocument::toJson() writes it.
    void appendString(const QString &text);

    // Empties the buffer, which keeps its memory.
    void clear() { m_end = m_begin; }

private:
    void makeRoom(int count)
    {
        if (Q_UNLIKELY(m_limit - m_end < count))
            grow(count);
    }
    void grow(int count);
    void appendDeepIndent(int levels);

    static constexpr int shallowWidth = 64;
    static const char spaces[];

    QByteArray m_bytes; // its size is the capacity
    char *m_begin = nullptr;
    char *m_end = nullptr;
    char *m_limit = nullptr;
};
