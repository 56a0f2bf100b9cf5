#include "fstablinematcher.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

RegExpHandler::QuickMatch FstabLineMatcher::match(const QByteArray &line, RegExpHandler::Spans *spans)
{
    using Quick = RegExpHandler::QuickMatch;
    // Of the blanks only the blank and the tab: with them alone \s is a
    // blank, \S anything else and "." every byte of the line. Any other
    // byte below 33 or above 126 is left to the pattern.
    enum Kind : char { Other, Blank, Plain };
    static const auto kinds = [] {
        std::array<char, 256> table{};
        for (int c = 33; c <= 126; ++c)
            table[c] = Plain;
        table[' '] = Blank;
        table['\t'] = Blank;
        return table;
    }();
    const auto kind = [](char c) { return kinds[uchar(c)]; };
    const int size = line.size();
    const char *const text = line.constData();
    // "\s*(\S+)\s+(\S+)\s+(type)\s+(\S+)(.*)": four fields (a field ends at
    // a blank or the line's end), the third exactly one of the types, then
    // the rest.
    RegExpHandler::Span fields[4];
    int at = 0;
    for (int n = 0; n < 4; ++n) {
        while (at < size && kind(text[at]) == Blank)
            ++at;
        fields[n].start = at;
        while (at < size && kind(text[at]) == Plain)
            ++at;
        if (at < size && kind(text[at]) == Other)
            return Quick::Unknown;
        fields[n].length = at - fields[n].start;
        if (fields[n].length == 0)
            return Quick::NoMatch;
    }
    for (int rest = at; rest < size; ++rest) {
        if (kind(text[rest]) == Other)
            return Quick::Unknown;
    }
    static const char *const types[] = {"ext2", "ext3", "ext4", "xfs", "auto", "swap"};
    const char *const type = text + fields[2].start;
    const int typeSize = fields[2].length;
    const bool known = std::any_of(std::begin(types), std::end(types), [type, typeSize](const char *name) {
        return int(qstrlen(name)) == typeSize && std::memcmp(name, type, size_t(typeSize)) == 0;
    });
    if (!known)
        return Quick::NoMatch;
    spans->clear();
    spans->append({0, size});
    for (const RegExpHandler::Span &field : fields)
        spans->append(field);
    spans->append({at, size - at});
    return Quick::Match;
}
