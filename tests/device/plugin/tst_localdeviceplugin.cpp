// The deliverable as the console loads it: its metadata, its one root
// object, the modules in their order and the pages the device module
// registers.
#include "acceptormodule.h"
#include "element.h"
#include "elementwidget.h"
#include "module.h"
#include "plugin.h"
#include "systemroot.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

class tst_LocalDevicePlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void metadataAndRootObject();
    void modules_data();
    void modules();
    void deviceModule();
    void cleanupTestCase();

private:
    // instance() loads the library when it is not loaded yet, so a call after unload() would bring
    // the plug-in back. The cast gives null when the root object is not a Plugin.
    Plugin *plugin() { return qobject_cast<Plugin *>(m_loader.instance()); }

    QTemporaryDir m_root;
    QPluginLoader m_loader{QStringLiteral(PLUGIN_FILE)};
};

void tst_LocalDevicePlugin::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The root is set before the load, so that whatever the plug-in reads while it is being
    // created already comes from the temporary folder.
    SystemRoot::setRoot(m_root.path());
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

void tst_LocalDevicePlugin::metadataAndRootObject()
{
    QCOMPARE(m_loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("vorn-admin-tesk/0.0"));
    QCOMPARE(m_loader.metaData().value(QStringLiteral("className")).toString(), QStringLiteral("LocalDevicePlugin"));
    Plugin *root = plugin();
    QVERIFY(root);
    // A second call must hand out the same root object, not a new one.
    QCOMPARE(m_loader.instance(), root);
    QCOMPARE(root->name(), QStringLiteral("LocalDevicePlugin"));
    QCOMPARE(root->description(), QStringLiteral("Support device access control records and rules"));
    QCOMPARE(root->securityAttributes(), 1);
    QVERIFY(!root->parent());
}

void tst_LocalDevicePlugin::modules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("donor"); // an acceptor's donor, else empty
    QTest::addColumn<QString>("description");
    // The index is the position in modules(), so these rows also fix the order: the three
    // acceptors at 0 to 2, then the device module at 3, which deviceModule() and cleanupTestCase()
    // fetch with last().
    QTest::newRow("users") << 0 << "LocalUserDeviceAcceptorModule" << 3 << "LocalUserModule"
                           << "Support access user list to LocalDeviceModule";
    QTest::newRow("groups") << 1 << "LocalGroupDeviceAcceptorModule" << 3 << "LocalGroupModule"
                            << "Support access user group list to LocalDeviceModule";
    QTest::newRow("MAC") << 2 << "LocalMacDeviceAcceptorModule" << 3 << "LocalMacModule"
                         << "Support access MAC attributes to LocalDeviceModule";
    QTest::newRow("device") << 3 << "LocalDeviceModule" << 2 << ""
                            << "Support device access control records and rules";
}

void tst_LocalDevicePlugin::modules()
{
    QFETCH(int, index);
    // Checked before at(), which must not be called with an index outside the list; a failed
    // QCOMPARE leaves the function here.
    QCOMPARE(plugin()->modules().size(), 4);
    Module *module = plugin()->modules().at(index);
    QTEST(module->name(), "name");
    QTEST(module->level(), "level");
    QTEST(module->getData(QStringLiteral("description")).toString(), "description");
    QCOMPARE(module->parent(), plugin());
    QFETCH(QString, donor);
    auto *acceptor = qobject_cast<AcceptorModule *>(module);
    // Both sides must agree: a row with a donor needs an AcceptorModule, and the device row with
    // its empty donor must not be one. The checks below then run for acceptors only.
    QCOMPARE(acceptor != nullptr, !donor.isEmpty());
    if (acceptor) {
        QCOMPARE(acceptor->donorType(), donor);
        QVERIFY(acceptor->elements().isEmpty());
        QVERIFY(acceptor->elementWidgets().isEmpty());
    }
}

void tst_LocalDevicePlugin::deviceModule()
{
    const Module *device = plugin()->modules().last();
    QCOMPARE(device->parentModuleName(), QStringLiteral("LocalComputerModule"));
    QStringList elements;
    for (const Element *element : device->elements())
        elements << element->elementType();
    QCOMPARE(elements, (QStringList{"LocalDevice", "LocalDeviceRules", "LocalDeviceDevices"}));
    QStringList pages;
    for (const ElementWidget *page : device->elementWidgets())
        pages << page->elementType();
    QCOMPARE(pages, (QStringList{"LocalDeviceDevice", "LocalDeviceRule", "LocalDeviceDevices", "LocalDeviceRules"}));
    // The icons exist from the load on (they draw from the theme in use).
    const QVariant icon = device->elements().first()->data(0, Qt::DecorationRole);
    QCOMPARE(icon.userType(), int(QMetaType::QIcon));
}

void tst_LocalDevicePlugin::cleanupTestCase()
{
    // QPointer turns null when its object is destroyed, which shows that unload() deleted the root
    // object and the device module with it. Plain pointers would dangle here. Qt Test calls this
    // function last, so the other tests still find the plug-in loaded.
    QPointer<Plugin> root = plugin();
    QPointer<Module> device = root->modules().last();
    QVERIFY(m_loader.unload());
    QVERIFY(!root);
    QVERIFY(!device);
}

QTEST_MAIN(tst_LocalDevicePlugin)
#include "tst_localdeviceplugin.moc"
