// The deliverable as the console loads it: metadata, the plug-in object and
// its three modules with their elements and pages.

#include "element.h"
#include "elementwidget.h"
#include "module.h"
#include "plugin.h"
#include "systemroot.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the module's own order, as the expected lists in modules_data() are compared position by
// position.
QStringList pageTypes(const Module *module)
{
    QStringList types;
    for (const ElementWidget *page : module->elementWidgets())
        types << page->elementType();
    return types;
}

// Gives an empty list for a module without elements, which is what the user and group modules are
// expected to be.
QStringList elementTypes(const Module *module)
{
    QStringList types;
    for (const Element *element : module->elements())
        types << element->elementType();
    return types;
}

} // namespace

// Loads the built plug-in with QPluginLoader and follows it from the metadata to the plug-in
// object, its modules and their pages. The system root is set before the load, the tests share the
// one loaded object, and cleanupTestCase() unloads it last. Pointers to the object, its modules or
// its pages are therefore valid only between these two ends.
class tst_LocalAuditPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pluginObject();
    void modules_data();
    void modules();
    void cleanupTestCase();

private:
    // The loader makes the object on the first call and returns the same one afterwards; the
    // result is null if it is no Plugin.
    Plugin *plugin() { return qobject_cast<Plugin *>(m_loader.instance()); }

    QTemporaryDir m_root;
    // PLUGIN_FILE has to be a string literal, as QStringLiteral takes nothing else.
    QPluginLoader m_loader{QStringLiteral(PLUGIN_FILE)};
};

void tst_LocalAuditPlugin::initTestCase()
{
    QVERIFY(m_root.isValid());
    // Comes before the load, so that code run while loading already sees the temporary root.
    SystemRoot::setRoot(m_root.path());
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

void tst_LocalAuditPlugin::pluginObject()
{
    // The metadata is readable without the plug-in object, which is first made by plugin() below.
    QCOMPARE(m_loader.metaData().value("IID").toString(), QStringLiteral("vorn-admin-tesk/0.0"));
    QCOMPARE(m_loader.metaData().value("className").toString(), QStringLiteral("LocalAuditPlugin"));
    Plugin *object = plugin();
    QVERIFY(object);
    QCOMPARE(m_loader.instance(), object);
    QVERIFY(!object->parent());
    QCOMPARE(object->name(), QStringLiteral("LocalAuditPlugin"));
    QCOMPARE(object->description(), QStringLiteral("Support user and group audit settings"));
    QCOMPARE(object->securityAttributes(), 1);
    QStringList names;
    for (const Module *module : object->modules()) {
        names << module->name();
        QCOMPARE(module->parent(), object);
    }
    // The order counts: modules() picks a module by its position in this list.
    QCOMPARE(names, (QStringList{"LocalAuditModule", "LocalUserAuditModule", "LocalGroupAuditModule"}));
}

void tst_LocalAuditPlugin::modules_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("parentModule");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("elements");
    QTest::addColumn<QStringList>("pages");
    // Five pages stand against three elements: the pages for a single user or group item have no
    // element in the module.
    QTest::newRow("audit") << 0 << "LocalComputerModule" << 2 << "Support user and group audit settings"
                           << QStringList{"LocalAudit", "LocalAuditUsers", "LocalAuditGroups"}
                           << QStringList{"LocalAudit", "LocalAuditUser", "LocalAuditGroup", "LocalAuditUsers",
                                          "LocalAuditGroups"};
    QTest::newRow("user") << 1 << "LocalUserModule" << 3 << "Support user audit settings" << QStringList()
                          << QStringList{"LocalUserAudit"};
    QTest::newRow("group") << 2 << "LocalGroupModule" << 3 << "Support group audit settings" << QStringList()
                           << QStringList{"LocalGroupAudit"};
}

void tst_LocalAuditPlugin::modules()
{
    QFETCH(int, position);
    // value() gives null for a position past the end, so a missing module fails the check below
    // instead of crashing.
    const Module *module = plugin()->modules().value(position);
    QVERIFY(module);
    QTEST(module->parentModuleName(), "parentModule");
    QTEST(module->level(), "level");
    QTEST(module->getData("description").toString(), "description");
    QTEST(elementTypes(module), "elements");
    QTEST(pageTypes(module), "pages");
    for (const ElementWidget *page : module->elementWidgets())
        QVERIFY(!page->parentWidget());
}

void tst_LocalAuditPlugin::cleanupTestCase()
{
    // unload() deletes the plug-in object, and QPointer turns null when that happens, so the check
    // needs no access to unloaded code. unload() also fails while another loader still holds the
    // library.
    QPointer<QObject> object = m_loader.instance();
    QVERIFY(m_loader.unload());
    QVERIFY(!object);
}

QTEST_MAIN(tst_LocalAuditPlugin)
#include "tst_localauditplugin.moc"
