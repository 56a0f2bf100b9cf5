#pragma once

#include <QString>

class QTranslator;

// The catalogs of the console's window for the user's language: Qt's own
// (standard buttons and dialogs) from Qt's translation folder, and the
// console's (its window, nodes and the framework's pages) from
// share/tesk-console/translations beside the program.
class ConsoleTranslations
{
public:
    // <folder of the program>/../share/tesk-console/translations.
    static QString directory();
    // Loads both catalogs for the system locale into the two translators and
    // installs those that loaded; the translators must outlive the window.
    static void install(QTranslator *qt, QTranslator *console);
};
