/*
 * Turns fstab fields between the bytes they stand for, their spelling with octal escapes, and text
 * for display or for a udev link name. The escape decoder is the common step: display text, the
 * count per mount point and the link lookup all start from its bytes. Spelling and display use the
 * locale's text only if it encodes back to the same bytes, and otherwise keep or make escapes. No
 * state is kept between calls.
 */
#include "fstabfield.h"

#include <cstring>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Whether bytes decode in the locale's encoding and encode back the same.
bool isLocaleText(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes).toLocal8Bit() == bytes;
}

// The length of the whole UTF-8 character starting at text[at] (2 to 4
// bytes), or 0 when none starts there.
int utf8Length(const QByteArray &text, int at)
{
    const uchar lead = uchar(text.at(at));
    // Continuation bytes (0x80 to 0xbf) and the leads 0xc0, 0xc1 and 0xf5 upwards start no valid
    // character, so they give 0.
    const int length = lead >= 0xf0 && lead <= 0xf4  ? 4
                       : lead >= 0xe0 && lead < 0xf0 ? 3
                       : lead >= 0xc2 && lead < 0xe0 ? 2
                                                     : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // The lead only promises a length; decoding checks the bytes after it. For example, c3 28 has
    // a two-byte lead but decodes with a replacement character, so it gives 0.
    return QString::fromUtf8(text.constData() + at, length).contains(QChar::ReplacementCharacter) ? 0 : length;
}

struct Form
{
    const char *prefix;
    const char *folder;
};

// PARTUUID= before UUID= would not matter (no prefix is another's start),
// but the longer forms come first all the same.
const Form forms[] = {{"PARTUUID=", "/dev/disk/by-partuuid"},
                      {"PARTLABEL=", "/dev/disk/by-partlabel"},
                      {"LABEL=", "/dev/disk/by-label"},
                      {"UUID=", "/dev/disk/by-uuid"}};

} // namespace

QByteArray FstabField::decoded(const QByteArray &spelled)
{
    if (!spelled.contains('\\'))
        return spelled;
    QByteArray bytes;
    bytes.reserve(spelled.size());
    for (int i = 0; i < spelled.size(); ++i) {
        if (spelled.at(i) == '\\' && i + 3 < spelled.size() && isOctal(spelled.at(i + 1)) && isOctal(spelled.at(i + 2))
            && isOctal(spelled.at(i + 3))) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            const int value
                = (spelled.at(i + 1) - '0') * 64 + (spelled.at(i + 2) - '0') * 8 + (spelled.at(i + 3) - '0');
            // Three octal digits reach 511 ("\777"), which no byte can hold; such a backslash is
            // copied as it stands and its digits follow as plain characters.
            if (value <= 255) {
                bytes.append(char(value));
                // Skips the three digits; the loop's own step passes the backslash.
                i += 3;
                continue;
            }
        }
        bytes.append(spelled.at(i));
    }
    return bytes;
}

QByteArray FstabField::decoded(const QString &spelled)
{
    return decoded(spelled.toLocal8Bit());
}

QString FstabField::spelling(const QByteArray &field)
{
    if (isLocaleText(field))
        return QString::fromLocal8Bit(field);
    QString text;
    for (const char c : field) {
        // ASCII passes unchanged, backslashes included, so escapes already in the field survive. A
        // byte such as 0xe9 (233) becomes "\351".
        if (uchar(c) < 0x80)
            text.append(QLatin1Char(c));
        else
            text.append(QStringLiteral("\\%1").arg(uint(uchar(c)), 3, 8, QLatin1Char('0')));
    }
    return text;
}

QString FstabField::shown(const QString &spelled)
{
    if (!spelled.contains(QLatin1Char('\\')))
        return spelled;
    const QByteArray bytes = decoded(spelled);
    return isLocaleText(bytes) ? QString::fromLocal8Bit(bytes) : spelled;
}

QList<QByteArray> FstabField::fields(const QByteArray &line)
{
    QList<QByteArray> fields;
    int at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line.at(at) == ' ' || line.at(at) == '\t'))
            ++at;
        // Trailing blanks end the line here without adding an empty field. A "#" counts as a
        // comment only before the first field; later it belongs to an ordinary field.
        if (at == line.size() || (fields.isEmpty() && line.at(at) == '#'))
            break;
        const int start = at;
        while (at < line.size() && line.at(at) != ' ' && line.at(at) != '\t')
            ++at;
        fields.append(line.mid(start, at - start));
    }
    return fields;
}

QHash<QByteArray, int> FstabField::linesPerMountPoint(const QByteArray &fstab)
{
    QHash<QByteArray, int> lines;
    int start = 0;
    while (start < fstab.size()) {
        int end = fstab.indexOf('\n', start);
        // The last line may lack its line feed.
        if (end < 0)
            end = fstab.size();
        // Views the line inside fstab without copying it, which holds as long as fstab is alive
        // and unchanged.
        const QList<QByteArray> parts = fields(QByteArray::fromRawData(fstab.constData() + start, end - start));
        if (parts.size() >= 3 && parts.at(2) != "swap")
            ++lines[decoded(parts.at(1))];
        start = end + 1;
    }
    return lines;
}

bool FstabField::linkOf(const QString &source, QString *folder, QString *name, QString *plainName)
{
    for (const Form &form : forms) {
        const QLatin1String prefix(form.prefix);
        if (!source.startsWith(prefix))
            continue;
        QByteArray value = decoded(source.mid(prefix.size()));
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        // udev keeps letters, digits, "#+-.:=@_" and whole UTF-8
        // characters of a name, and writes any other byte as "\xNN".
        QByteArray link;
        for (int i = 0; i < value.size(); ++i) {
            const char c = value.at(i);
            // strchr() also finds the terminating zero of its string, so a zero byte has to be
            // ruled out first.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || (c != '\0' && std::strchr("#+-.:=@_", c))) {
                link.append(c);
                continue;
            }
            if (const int length = uchar(c) >= 0x80 ? utf8Length(value, i) : 0) {
                link.append(value.mid(i, length));
                i += length - 1;
                continue;
            }
            // Two digits even for small bytes: a tab becomes "\x09", a slash "\x2f".
            link.append(QByteArray("\\x") + QByteArray::number(uchar(c), 16).rightJustified(2, '0'));
        }
        *folder = QLatin1String(form.folder);
        *name = QString::fromLocal8Bit(link);
        if (plainName)
            *plainName = QString::fromLocal8Bit(value);
        return true;
    }
    // The output strings are left untouched here.
    return false;
}
