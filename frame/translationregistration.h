#pragma once

#include "translationloader.h"

#include <QCoreApplication>

// Registers a deliverable's translation routine with Qt's start-up hook
// (qAddPreRoutine): Qt runs it when the application object is created, or at
// once when it already exists. The hook takes a plain function without
// arguments, so the catalog name is a template argument and every deliverable
// gets its own routine:
//
//     constexpr char catalogName[] = "tesk-local-mac-plugin";
//     const TranslationRegistration<catalogName> translations;
//
// as a static object of the deliverable's module, so that it registers while
// the library is being loaded.
template<const char *Catalog> class TranslationRegistration
{
public:
    TranslationRegistration() { qAddPreRoutine(&routine); }

    TranslationRegistration(const TranslationRegistration &) = delete;
    TranslationRegistration &operator=(const TranslationRegistration &) = delete;

    static void routine() { TranslationLoader::load(QString::fromLatin1(Catalog)); }
};
