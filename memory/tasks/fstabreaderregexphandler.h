#pragma once

#include "regexphandler.h"

#include <QString>

class CleanMemoryElementData;

// One DeviceRecord per fstab line of a file system of the types the pattern
// knows; the first fields of swap lines go to fstabSwaps. Holds the data it
// fills; does not own it.
class FstabReaderRegExpHandler : public RegExpHandler
{
public:
    explicit FstabReaderRegExpHandler(CleanMemoryElementData *data);
    bool handleRegExp(QByteArray *line) override;
    // FstabLineMatcher's answer.
    QuickMatch quickMatch(const QByteArray &line, Spans *spans) const override;

    // The fstab line and the secure-deletion option.
    static const QString pattern;
    static const QString optionPattern;

private:
    CleanMemoryElementData *m_data;
};
