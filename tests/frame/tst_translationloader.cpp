/*
 * Checks that loading a catalog translates the application's text for the system language, and
 * that a load which finds nothing keeps no translator. Catalogs are copied into a temporary root,
 * loaded by name, and judged by one sample text and mostly also by the number of translators the
 * application owns. A load from another thread takes effect once the main thread handles events.
 * Installed translators would carry over, so cleanup removes them between cases.
 */
#include "translationloader.h"
#include "translationregistration.h"

#include "systemroot.h"

#include <QtTest>

#include <QTemporaryDir>
#include <QTranslator>

#include <thread>

namespace {

const char sourceText[] = "Support MAC attributes";
const char translatedText[] = "MAC-Attribute unterstützen";

QString text()
{
    return QCoreApplication::translate("tst_TranslationLoader", sourceText);
}

int installedTranslators()
{
    return QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size();
}

// A named array, because a string literal cannot be the template argument that the registration
// case needs.
constexpr char registeredCatalog[] = "tesk-registered-plugin";

} // namespace

class tst_TranslationLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void noCatalogForLocale();
    void catalogPresent();
    void loadedFromAnotherThread();
    void registrationRunsAtOnceWithApplication();

private:
    // Puts the test catalog into the catalog folder as catalog_<language>.
    void installCatalog(const QString &catalog, const QString &language);
    QString systemLanguage() const;

    QTemporaryDir m_root;
};

void tst_TranslationLoader::initTestCase()
{
    QVERIFY(m_root.isValid());
    SystemRoot::setRoot(m_root.path());
    QVERIFY(QDir().mkpath(TranslationLoader::catalogDirectory()));
    QVERIFY(TranslationLoader::catalogDirectory().startsWith(m_root.path()));
    QCOMPARE(text(), QString(sourceText));
}

void tst_TranslationLoader::cleanup()
{
    // Each case starts untranslated.
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    QCOMPARE(text(), QString(sourceText));
}

QString tst_TranslationLoader::systemLanguage() const
{
    // Turns a first UI language such as de-DE into de_DE, giving a file name like
    // tesk-local-mac-plugin_de_DE.qm.
    return QLocale::system().uiLanguages().value(0).replace('-', '_');
}

void tst_TranslationLoader::installCatalog(const QString &catalog, const QString &language)
{
    const QString target = TranslationLoader::catalogDirectory() + '/' + catalog + '_' + language + ".qm";
    // QFile::copy does not overwrite, so a leftover file would make the copy fail.
    QFile::remove(target);
    QVERIFY2(QFile::copy(TEST_CATALOG, target), qPrintable(target));
}

void tst_TranslationLoader::noCatalogForLocale()
{
    // Only a catalog of a language the system does not use.
    installCatalog("tesk-foreign-plugin", "zz");
    TranslationLoader::load("tesk-foreign-plugin");
    TranslationLoader::load("tesk-missing-plugin");
    QCOMPARE(text(), QString(sourceText));
    // The translators that found nothing were not kept.
    QCOMPARE(installedTranslators(), 0);
}

void tst_TranslationLoader::catalogPresent()
{
    installCatalog("tesk-local-mac-plugin", systemLanguage());
    TranslationLoader::load("tesk-local-mac-plugin");
    QCOMPARE(text(), QString::fromUtf8(translatedText));
    QCOMPARE(installedTranslators(), 1);
}

void tst_TranslationLoader::loadedFromAnotherThread()
{
    installCatalog("tesk-threaded-plugin", systemLanguage());
    std::thread loader([]() { TranslationLoader::load("tesk-threaded-plugin"); });
    // Joining handles no events in this thread, so the checks that follow see the state before
    // installation.
    loader.join();
    // Nothing is installed from the loading thread ...
    QCOMPARE(installedTranslators(), 0);
    QCOMPARE(text(), QString(sourceText));
    // ... the application's event loop does it.
    QTRY_COMPARE(text(), QString::fromUtf8(translatedText));
    QCOMPARE(installedTranslators(), 1);
    // A child object must live in its parent's thread, so the translator has to belong to the
    // application's thread although another one asked for it.
    QCOMPARE(QCoreApplication::instance()->findChild<QTranslator *>()->thread(), QThread::currentThread());
}

void tst_TranslationLoader::registrationRunsAtOnceWithApplication()
{
    installCatalog(registeredCatalog, systemLanguage());
    // The application exists, so Qt's start-up hook runs the routine now.
    const TranslationRegistration<registeredCatalog> registration;
    QCOMPARE(text(), QString::fromUtf8(translatedText));
}

QTEST_GUILESS_MAIN(tst_TranslationLoader)
#include "tst_translationloader.moc"
