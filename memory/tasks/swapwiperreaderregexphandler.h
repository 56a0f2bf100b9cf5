#pragma once

#include "regexphandler.h"

#include <QSet>
#include <QString>

class CleanMemoryElementData;

// ENABLED and IGNORE of /etc/velcor/swap_wiper.conf. Holds the data it
// fills; does not own it.
class SwapwiperReaderRegExpHandler : public RegExpHandler
{
public:
    explicit SwapwiperReaderRegExpHandler(CleanMemoryElementData *data);
    bool handleRegExp(QByteArray *line) override;

    // The values of the swap wiper's keys as the wiper reads them: ENABLED
    // is on for "Y" or "y" (blanks and a carriage return after it do not
    // count); IGNORE is the names between blanks, double quotes dropped.
    static bool readsEnabled(const QString &value);
    static QSet<QString> readsIgnored(const QString &value);

    // A line of the file: a key, "=" and its value.
    static const QString pattern;

private:
    CleanMemoryElementData *m_data;
};
