#pragma once

#include <QString>

// The text shown for an integrity level: the label library's text, with its
// texts of the lowest and highest levels ("0", "63") replaced by "Low" and
// "High". The table is built once, on first use (so that the texts are
// translated once a catalog is installed).
class MacILevelText
{
public:
    static QString shown(const QString &libraryText);
};
