#pragma once

#include <QString>

// Decodes names read from the system's files (login names, group names) as
// QString::fromLocal8Bit() does. Under a UTF-8 locale an ASCII name is its
// own Latin-1 text, which Qt decodes without the codec's set-up: a list of
// 100,000 names spent a quarter of its read there. Made once per list, as
// the locale's codec is looked up when it is made.
class LocalNameDecoder
{
public:
    LocalNameDecoder();

    QString decode(const char *name, int size) const;

private:
    bool m_localeIsUtf8;
};
