#pragma once

#include <QString>

class QLocale;

// Installs a deliverable's translation catalog in the application.
//
// The catalog is looked up for the system locale in the console's catalog
// folder (inside the system root) as "<catalog>_<language variant>.qm". A
// missing or unreadable catalog leaves the texts untranslated; nothing is
// reported. Translators are installed only in the application object's
// thread: called from another thread, the work is queued to that thread and
// done from its event loop.
class TranslationLoader
{
public:
    // The folder the catalogs are looked up in.
    static QString catalogDirectory();

    // Loads and installs catalog for QLocale::system(). Does nothing when
    // there is no application object.
    static void load(const QString &catalog);

private:
    static void install(const QString &catalog);
};
