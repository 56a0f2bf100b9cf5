#include "element.h"
#include "elementwidget.h"
#include "module.h"
#include "plugin.h"
#include "systemroot.h"

#include <QtTest>

#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTranslator>

#include <thread>

namespace {

int installedTranslators()
{
    return QCoreApplication::instance()->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size();
}

QStringList pageTypes(const Module *module)
{
    QStringList types;
    for (const ElementWidget *page : module->elementWidgets())
        types << page->elementType();
    return types;
}

QStringList elementTypes(const Module *module)
{
    QStringList types;
    for (const Element *element : module->elements())
        types << element->elementType();
    return types;
}

} // namespace

// The deliverable as the console loads it. The cases build on each other in
// the order below: the library is loaded once per process.
class tst_LocalMacPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadedFromAnotherThread();
    void metadata();
    void oneRootObject();
    void modules_data();
    void modules();
    void iconsMadeAtLoad();
    void unloadDeletesPluginAndModules();

private:
    Plugin *plugin();

    QTemporaryDir m_root;
    QPluginLoader m_loader{QStringLiteral(PLUGIN_FILE)};
};

void tst_LocalMacPlugin::initTestCase()
{
    QVERIFY(m_root.isValid());
    SystemRoot::setRoot(m_root.path());
    const QString programs = qEnvironmentVariable("TESK_BUILD_DIR") + "/sample-root/usr/sbin";
    qputenv("PATH", QFile::encodeName(programs) + ':' + qgetenv("PATH"));

    // The plug-in's catalog for the system's first language.
    const QString catalogs = SystemRoot::path("/usr/share/vorn/translations/vorn-admin-pelk");
    QVERIFY(QDir().mkpath(catalogs));
    const QString language = QLocale::system().uiLanguages().value(0).replace('-', '_');
    QVERIFY(QFile::copy(PLUGIN_CATALOG, catalogs + "/tesk-local-mac-plugin_" + language + ".qm"));
}

Plugin *tst_LocalMacPlugin::plugin()
{
    return qobject_cast<Plugin *>(m_loader.instance());
}

void tst_LocalMacPlugin::loadedFromAnotherThread()
{
    bool loaded = false;
    std::thread loader([this, &loaded]() { loaded = m_loader.load(); });
    loader.join();
    QVERIFY2(loaded, qPrintable(m_loader.errorString()));
    // Loading registered the translation routine, which ran at once in the
    // loading thread and left the installing to the application's thread.
    QCOMPARE(installedTranslators(), 0);
    QTRY_COMPARE(installedTranslators(), 1);
}

void tst_LocalMacPlugin::metadata()
{
    const QJsonObject metaData = m_loader.metaData();
    QCOMPARE(metaData.value("IID").toString(), QString("vorn-admin-tesk/0.0"));
    QCOMPARE(metaData.value("className").toString(), QString("LocalMacPlugin"));
    QVERIFY(metaData.value("MetaData").toObject().isEmpty());
}

void tst_LocalMacPlugin::oneRootObject()
{
    QObject *first = m_loader.instance();
    QVERIFY(first);
    QCOMPARE(m_loader.instance(), first);
    QVERIFY(!first->parent());

    Plugin *root = plugin();
    QVERIFY(root);
    QCOMPARE(root->name(), QString("LocalMACPlugin"));
    // Translated by the catalog the start-up routine installed.
    QCOMPARE(root->description(), QString::fromUtf8("MAC-Attribute unterstützen"));
    QCOMPARE(root->securityAttributes(), 1);
    QVERIFY(root->isValid());
    QVERIFY(root->requiredPackageNames().isEmpty());
}

void tst_LocalMacPlugin::modules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentModule");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("pages");

    QTest::newRow("LocalMacModule") << 0 << "LocalMacModule"
                                    << "LocalComputerModule" << 2 << "Support MAC attributes"
                                    << QStringList{"LocalMac", "LocalMacCategories", "LocalMacLevels",
                                                   "LocalMacILevels"}
                                    << QStringList{"LocalMacCategory",   "LocalMacLevel",  "LocalMacILevel",
                                                   "LocalMacCategories", "LocalMacLevels", "LocalMacILevels"};
    QTest::newRow("LocalUserMacModule") << 1 << "LocalUserMacModule"
                                        << "LocalUserModule" << 3 << "Support user MAC attributes" << QStringList()
                                        << QStringList{"LocalUserMac"};
    QTest::newRow("MacModule") << 2 << "MacModule"
                               << "" << 1 << "Mandatory access control" << QStringList{"Mac"} << QStringList{"Mac"};
}

void tst_LocalMacPlugin::modules()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, parentModule);
    QFETCH(int, level);
    QFETCH(QString, description);
    QFETCH(QStringList, elements);
    QFETCH(QStringList, pages);

    Plugin *root = plugin();
    QVERIFY(root);
    QCOMPARE(root->modules().size(), 3);
    const Module *module = root->modules().at(index);
    QCOMPARE(module->name(), name);
    QCOMPARE(module->parent(), root);
    QCOMPARE(module->parentModuleName(), parentModule);
    QCOMPARE(module->level(), level);
    QVERIFY(!module->expandOnLoad());
    QCOMPARE(module->getData("description").toString(), description);
    QCOMPARE(elementTypes(module), elements);
    QCOMPARE(pageTypes(module), pages);

    // Only the MAC module keeps the verdict, taken when it was made.
    const QVariant administrator = module->getData("administrator");
    if (name == "MacModule") {
        QCOMPARE(administrator.userType(), int(QMetaType::Bool));
        QCOMPARE(administrator.toBool(), Module::isAdministrator(*module));
    } else {
        QVERIFY(!administrator.isValid());
    }
}

void tst_LocalMacPlugin::iconsMadeAtLoad()
{
    Plugin *root = plugin();
    QVERIFY(root);
    // Every icon object gets the next serial number (the upper half of its
    // cache key) when it is made. An icon made now is newer than those the
    // plug-in made while it loaded; nothing has asked for them so far. (Qt
    // keeps one object per theme name, so comparing with QIcon::fromTheme
    // would not tell when the icon was made.)
    const quint64 madeNow = QIcon(QPixmap(1, 1)).cacheKey() >> 32;
    for (const char *type : {"LocalMac", "LocalMacCategories", "LocalMacLevels", "LocalMacILevels"}) {
        const Element *element = root->modules().at(0)->element(type);
        QVERIFY2(element, type);
        const QVariant decoration = element->data(0, Qt::DecorationRole);
        QVERIFY2(decoration.canConvert<QIcon>(), type);
        const quint64 made = decoration.value<QIcon>().cacheKey() >> 32;
        QVERIFY2(made < madeNow, type);
    }
}

void tst_LocalMacPlugin::unloadDeletesPluginAndModules()
{
    QPointer<Plugin> root = plugin();
    QVERIFY(root);
    QList<QPointer<Module>> modules;
    for (Module *module : root->modules())
        modules << module;

    QVERIFY(m_loader.unload());
    QVERIFY(root.isNull());
    for (const QPointer<Module> &module : qAsConst(modules))
        QVERIFY(module.isNull());
}

QTEST_MAIN(tst_LocalMacPlugin)
#include "tst_localmacplugin.moc"
