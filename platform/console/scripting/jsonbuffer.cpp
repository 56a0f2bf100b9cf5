#include "jsonbuffer.h"

#include <QChar>
#include <QtAlgorithms>

#include <algorithm>
#include <charconv>
#include <iterator>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int indentWidth = 4;
constexpr int indentLevels = 32;

#ifdef __SSE2__
// Narrows eight characters to bytes into out and says whether they are all
// printable ASCII without quote and backslash. A character above 0xff
// narrows to 0xff, one of 0x8000 or more to 0: neither passes.
inline bool narrowPlain(__m128i wide, char *out)
{
    const __m128i bytes = _mm_packus_epi16(wide, wide);
    // Signed: the bytes from 0x80 on are below the space too.
    const __m128i control = _mm_cmplt_epi8(bytes, _mm_set1_epi8(' '));
    const __m128i special = _mm_or_si128(
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f)),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\'))));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), bytes);
    return (_mm_movemask_epi8(_mm_or_si128(control, special)) & 0xff) == 0;
}
#endif

// Writes text as a JSON string, quotes included, to out (size + 2 bytes,
// and room for copyRoom more) and says whether it stands there as it is:
// printable ASCII without quote and backslash. Anything else must be
// escaped or encoded, and what out then holds is of no use.
constexpr int copyRoom = 8;
bool copyPlain(const ushort *text, int size, char *out)
{
    const ushort *const end = text + size;
    *out++ = '"';
#ifdef __SSE2__
    // Eight characters at a time. The last few of a string of eight or more
    // are the last eight again (the bytes of those before are written once
    // more, the same); a shorter string is padded with a plain character
    // (its bytes past the string's end are overwritten).
    for (; end - text >= 8; text += 8, out += 8) {
        if (!narrowPlain(_mm_loadu_si128(reinterpret_cast<const __m128i *>(text)), out))
            return false;
    }
    if (text != end) {
        const int rest = int(end - text);
        if (size >= 8) {
            if (!narrowPlain(_mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 8)), out + rest - 8))
                return false;
        } else {
            alignas(16) ushort last[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
            std::memcpy(last, text, sizeof(ushort) * std::size_t(rest));
            if (!narrowPlain(_mm_load_si128(reinterpret_cast<const __m128i *>(last)), out))
                return false;
        }
        out += rest;
    }
    *out = '"';
    return true;
#else
    bool plain = true;
    for (; text != end; ++text) {
        const ushort u = *text;
        plain &= u >= 0x20 && u < 0x7f && u != '"' && u != '\\';
        *out++ = char(u);
    }
    *out = '"';
    return plain;
#endif
}

// How many characters copyEscaped() is given at a time: the room for
// their widest form is made before.
constexpr int escapeChunk = 4096;
// The widest form of a character: "\u0000".
constexpr int widestEscape = 6;

// Writes up to count characters of [text, end) to out as
// QJsonDocument::toJson() writes a string's characters and returns where
// it stopped: '"', '\\' and the control characters escaped (\b, \f, \n,
// \r, \t, else \u00xx), any other character as UTF-8, a surrogate that is
// not one of a pair as \uxxxx. Needs room for widestEscape bytes a
// character, and a pair may take one character more than count.
const ushort *copyEscaped(const ushort *text, const ushort *end, int count, char *&out)
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto put = [&out](uint byte) { *out++ = char(byte); };
    const ushort *const stop = text + std::min<qptrdiff>(count, end - text);
    while (text < stop) {
        const uint u = *text++;
        if (u >= 0x20 && u < 0x80 && u != '"' && u != '\\') {
            put(u);
        } else if (u < 0x80) {
            put('\\');
            switch (u) {
            case '"':
            case '\\':
                put(u);
                break;
            case '\b':
                put('b');
                break;
            case '\f':
                put('f');
                break;
            case '\n':
                put('n');
                break;
            case '\r':
                put('r');
                break;
            case '\t':
                put('t');
                break;
            default:
                put('u');
                put('0');
                put('0');
                put(hex[u >> 4]);
                put(hex[u & 0xf]);
            }
        } else if (u < 0x800) {
            put(0xc0 | u >> 6);
            put(0x80 | (u & 0x3f));
        } else if (!QChar::isSurrogate(u)) {
            put(0xe0 | u >> 12);
            put(0x80 | (u >> 6 & 0x3f));
            put(0x80 | (u & 0x3f));
        } else if (QChar::isHighSurrogate(u) && text != end && QChar::isLowSurrogate(*text)) {
            const uint code = QChar::surrogateToUcs4(ushort(u), *text++);
            put(0xf0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3f));
            put(0x80 | (code >> 6 & 0x3f));
            put(0x80 | (code & 0x3f));
        } else {
            put('\\');
            put('u');
            put(hex[u >> 12]);
            put(hex[u >> 8 & 0xf]);
            put(hex[u >> 4 & 0xf]);
            put(hex[u & 0xf]);
        }
    }
    return text;
}

} // namespace

// The indentation of up to indentLevels levels, copied in one piece.
const char JsonBuffer::spaces[indentWidth * indentLevels + 1] = "                                "
                                                                "                                "
                                                                "                                "
                                                                "                                ";

void JsonBuffer::reserve(int capacity)
{
    if (capacity > m_bytes.size())
        grow(capacity - size());
}

void JsonBuffer::grow(int count)
{
    const int used = size();
    const int capacity = std::max({used + count, 2 * m_bytes.size(), 256});
    m_bytes.resize(capacity);
    m_begin = m_bytes.data();
    m_end = m_begin + used;
    m_limit = m_begin + capacity;
}

void JsonBuffer::appendDeepIndent(int levels)
{
    static_assert(sizeof spaces == indentWidth * indentLevels + 1 && shallowWidth < sizeof spaces,
                  "a line of spaces for every level");
    for (; levels > indentLevels; levels -= indentLevels)
        append(spaces, indentWidth * indentLevels);
    append(spaces, indentWidth * std::max(levels, 0));
}

void JsonBuffer::appendInt(qint64 value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value);
    append(digits, int(end.ptr - digits));
}

void JsonBuffer::appendHex(quint64 value)
{
    // The digits from the last, into the room of the widest number.
    constexpr int widest = 16;
    makeRoom(widest);
    const int count = value ? (67 - int(qCountLeadingZeroBits(value))) / 4 : 1;
    // Through a local pointer: a store through m_end could change m_end
    // itself as far as the compiler knows, which reloaded it for each digit.
    char *const out = m_end;
    for (int i = count - 1; i >= 0; --i, value >>= 4)
        out[i] = "0123456789abcdef"[value & 0xf];
    m_end = out + count;
}

void JsonBuffer::appendString(const QString &text)
{
    makeRoom(text.size() + 2 + copyRoom);
    if (copyPlain(reinterpret_cast<const ushort *>(text.constData()), text.size(), m_end)) {
        m_end += text.size() + 2;
        return;
    }
    // Escaped and encoded here as Qt's writer does: a document built for
    // each string that is not plain (every caption in Russian) cost some
    // 8,000 instructions a string.
    const auto *at = reinterpret_cast<const ushort *>(text.constData());
    const ushort *const end = at + text.size();
    append('"');
    while (at != end) {
        makeRoom(widestEscape * (escapeChunk + 1));
        at = copyEscaped(at, end, escapeChunk, m_end);
    }
    append('"');
}
