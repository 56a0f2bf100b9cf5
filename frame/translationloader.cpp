#include "translationloader.h"

#include "systemroot.h"

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <QTimer>
#include <QTranslator>

QString TranslationLoader::catalogDirectory()
{
    return SystemRoot::path(QStringLiteral("/usr/share/vorn/translations/vorn-admin-pelk"));
}

void TranslationLoader::load(const QString &catalog)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread()) {
        install(catalog);
        return;
    }
    // A plug-in loaded from a worker thread: installing a translator there
    // would race the GUI thread's lookups, so hop to the application's thread.
    QTimer::singleShot(0, application, [catalog]() { install(catalog); });
}

void TranslationLoader::install(const QString &catalog)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    auto *translator = new QTranslator(application);
    // A null suffix lets Qt try each language variant of the locale with the
    // default ".qm" ending; an empty but non-null one would look for files
    // without any ending, which the catalogs do not have.
    if (translator->load(QLocale::system(), catalog, QStringLiteral("_"), catalogDirectory(), QString()))
        application->installTranslator(translator);
    else
        delete translator;
}
