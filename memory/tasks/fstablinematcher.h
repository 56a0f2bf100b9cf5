#pragma once

#include "regexphandler.h"

// The quick match of an fstab line: what the fstab pattern
// (FstabReaderRegExpHandler::pattern) gives for a line of printable ASCII,
// blanks and tabs, without the pattern.
class FstabLineMatcher
{
public:
    // The pattern's answer for such a line (fields split at blanks, the
    // third one of the pattern's types); Unknown for a line with any other
    // byte, whose blanks and "." only the pattern knows.
    static RegExpHandler::QuickMatch match(const QByteArray &line, RegExpHandler::Spans *spans);
};
