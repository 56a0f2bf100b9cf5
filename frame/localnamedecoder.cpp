/*
 * Decodes names through a Latin-1 shortcut or the locale's codec, chosen per name by a scan of its
 * bytes.
 */
#include "localnamedecoder.h"

#include <QTextCodec>

namespace {

// QTextCodec's MIB number of UTF-8.
constexpr int utf8Mib = 106;

} // namespace

LocalNameDecoder::LocalNameDecoder()
{
    const QTextCodec *locale = QTextCodec::codecForLocale();
    m_localeIsUtf8 = locale && locale->mibEnum() == utf8Mib;
}

QString LocalNameDecoder::decode(const char *name, int size) const
{
    if (m_localeIsUtf8) {
        // One byte of 0x80 or more, such as 0xC3, sends the whole name to the codec.
        bool ascii = true;
        for (int i = 0; i < size; ++i)
            ascii &= static_cast<unsigned char>(name[i]) < 0x80;
        if (ascii)
            return QString::fromLatin1(name, size);
    }
    return QString::fromLocal8Bit(name, size);
}
