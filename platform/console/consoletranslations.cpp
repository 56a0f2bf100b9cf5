/*
 * Each catalog is looked up by the default QLocale, and its translator is installed only if the
 * load succeeded, so a missing catalog does not keep the other from working.
 */
#include "consoletranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString ConsoleTranslations::directory()
{
    // A program in /usr/bin gives /usr/bin/../share/tesk-console/translations.
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/tesk-console/translations"));
}

void ConsoleTranslations::install(QTranslator *qt, QTranslator *console)
{
    const QLocale locale;
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    if (console->load(locale, QStringLiteral("tesk-console"), QStringLiteral("_"), directory()))
        QCoreApplication::installTranslator(console);
}
