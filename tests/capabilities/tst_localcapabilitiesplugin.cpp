// The deliverable as the console loads it: its metadata, its one root
// object, the modules in order with their elements and pages, the users list
// handed to the user module, the icons made while loading, and the unload.
// The cases build on each other in the order below: the library is loaded
// once per process.

#include "capabilitiestestroot.h"

#include "element.h"
#include "elementwidget.h"
#include "module.h"
#include "ordinaryelement.h"
#include "plugin.h"
#include "taskobserver.h"

#include <QJsonObject>
#include <QPluginLoader>
#include <QtTest>

#include <memory>

namespace {

// Lists a module's pages in order as "class type", so a single comparison covers number, order and
// type. The class name comes from the meta-object, which spares the test the plug-in's own
// headers.
QStringList pageClasses(const Module *module)
{
    QStringList pages;
    for (const ElementWidget *page : module->elementWidgets())
        pages << QStringLiteral("%1 %2").arg(page->metaObject()->className(), page->elementType());
    return pages;
}

} // namespace

// Tests the built library only through QPluginLoader and the shared base classes. The unload case
// has to stay last, because the cases before it use the loaded root object.
class tst_LocalCapabilitiesPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void metadata();
    void oneRootObject();
    void modules();
    void userModuleKeepsThePluginsList();
    void iconsMadeAtLoad();
    void unloadDeletesPluginAndModules();

private:
    // instance() loads the library if needed and returns the same root object while it stays
    // loaded. The cast gives null for an object that is not a Plugin, so callers check the result.
    // After an unload this call would load the library again.
    Plugin *plugin() { return qobject_cast<Plugin *>(m_loader.instance()); }

    // Declared before the loader, so the temporary root is in place before any plug-in code runs.
    CapabilitiesTestRoot m_root;
    // The macro has to expand to a string literal, as QStringLiteral accepts nothing else.
    // Constructing the loader only stores the path; loading happens in initTestCase().
    QPluginLoader m_loader{QStringLiteral(TESK_CAPABILITIES_PLUGIN)};
};

void tst_LocalCapabilitiesPlugin::initTestCase()
{
    QVERIFY(m_root.isValid());
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

// Reads the data embedded in the library, which does not need the root object. "MetaData" is empty
// when the plug-in declares no JSON of its own.
void tst_LocalCapabilitiesPlugin::metadata()
{
    const QJsonObject metaData = m_loader.metaData();
    QCOMPARE(metaData.value("IID").toString(), QStringLiteral("vorn-admin-tesk/0.0"));
    QCOMPARE(metaData.value("className").toString(), QStringLiteral("LocalCapabilitiesPlugin"));
    QVERIFY(metaData.value("MetaData").toObject().isEmpty());
}

void tst_LocalCapabilitiesPlugin::oneRootObject()
{
    QObject *first = m_loader.instance();
    QVERIFY(first);
    // A second call must not create another object. The object has no parent, so its life is tied
    // to the loader and ends with the unload.
    QCOMPARE(m_loader.instance(), first);
    QVERIFY(!first->parent());
    Plugin *root = plugin();
    QVERIFY(root);
    QCOMPARE(root->name(), QStringLiteral("LocalCapabilitiesPlugin"));
    QCOMPARE(root->description(), QStringLiteral("Support user capabilities"));
    QCOMPARE(root->securityAttributes(), 1);
}

// Fixes the order that the later cases index by: the list module at 0 and the user module at 1.
void tst_LocalCapabilitiesPlugin::modules()
{
    Plugin *root = plugin();
    QVERIFY(root);
    QCOMPARE(root->modules().size(), 2);
    const Module *capabilities = root->modules().at(0);
    const Module *users = root->modules().at(1);
    QCOMPARE(capabilities->name(), QStringLiteral("LocalCapabilitiesModule"));
    QCOMPARE(users->name(), QStringLiteral("LocalUserCapabilitiesModule"));
    for (const Module *module : {capabilities, users}) {
        // The plug-in is the parent of its modules, which is why deleting it in the unload case
        // takes them along.
        QCOMPARE(module->parent(), root);
        QVERIFY(!module->expandOnLoad());
        QCOMPARE(module->getData("description").toString(), QStringLiteral("Support user capabilities"));
    }
    QCOMPARE(capabilities->parentModuleName(), QStringLiteral("LocalComputerModule"));
    QCOMPARE(capabilities->level(), 2);
    QCOMPARE(users->parentModuleName(), QStringLiteral("LocalUserModule"));
    QCOMPARE(users->level(), 3);

    QCOMPARE(capabilities->elements().size(), 1);
    QCOMPARE(capabilities->elements().first()->elementType(), QStringLiteral("LocalCapabilitiesUsers"));
    QVERIFY(users->elements().isEmpty());
    QCOMPARE(pageClasses(capabilities), (QStringList{"LocalCapabilitiesUserElementWidget LocalCapabilitiesUser",
                                                     "ElementsElementWidget LocalCapabilitiesUsers"}));
    QCOMPARE(pageClasses(users), QStringList{"LocalLocalCapabilitiesElementWidget LocalUserCapabilities"});
}

void tst_LocalCapabilitiesPlugin::userModuleKeepsThePluginsList()
{
    // The console removes alice: her item leaves the plug-in's own list,
    // which the user module was given.
    Plugin *root = plugin();
    QVERIFY(root);
    Element *list = root->modules().at(0)->elements().first();
    Module *users = root->modules().at(1);
    // A plain element is enough as the list item, since this case identifies the user by title.
    auto *alice = new OrdinaryElement(root->modules().at(0), &Module::isAdministrator);
    alice->setTitle("alice");
    list->append(alice);
    // Marks the list as already read, so alice's item counts as part of its known content.
    list->setFetched(true);
    // A guarded pointer shows the deletion of the item without touching it afterwards.
    QPointer<Element> item = alice;

    // Module and node stand in for the console's side. The node is declared second and so is
    // destroyed before the module it refers to.
    Module consoleUsers("LocalUserModule", nullptr);
    OrdinaryElement userNode(&consoleUsers, &Module::isAdministrator);
    userNode.setOperationType("LocalUser");
    userNode.setTitle("alice");
    users->performOperation(&userNode, Operation::AttachSupplement, nullptr, 0);
    QCOMPARE(userNode.childNodes().size(), 1);
    // One call has two effects to check: the item disappears from the list of the other module,
    // and the user's record from the database. The task must be idle before either is looked at.
    users->performOperation(&userNode, Operation::Remove, nullptr, 0);
    QVERIFY(TaskObserver::instance()->waitForIdle(30000));
    QVERIFY(item.isNull());
    // The newline and the colon tie the match to a whole user name at the start of a line.
    QVERIFY(!m_root.read(CapabilitiesTestRoot::databaseFile()).contains("\nalice:"));
}

void tst_LocalCapabilitiesPlugin::iconsMadeAtLoad()
{
    Plugin *root = plugin();
    QVERIFY(root);
    const Element *list = root->modules().at(0)->elements().first();
    const QVariant decoration = list->data(0, Qt::DecorationRole);
    QVERIFY(decoration.canConvert<QIcon>());
    // Qt keeps one object per theme name: the plug-in made this one.
    QCOMPARE(decoration.value<QIcon>().cacheKey(), QIcon::fromTheme("tesk-capability-users").cacheKey());
    QCOMPARE(list->data(0, ElementRole::SecondDecorationRole).value<QIcon>().cacheKey(),
             QIcon::fromTheme("tesk-capability-users").cacheKey());
    // Only the first column carries an icon.
    QVERIFY(!list->data(1, Qt::DecorationRole).isValid());
}

void tst_LocalCapabilitiesPlugin::unloadDeletesPluginAndModules()
{
    // The pointers are collected before the unload, because asking plugin() afterwards would load
    // the library again. Guarded pointers turn null when their objects are deleted, so they can
    // still be checked once the library is gone.
    QPointer<Plugin> root = plugin();
    QVERIFY(root);
    QList<QPointer<Module>> modules;
    for (Module *module : root->modules())
        modules << module;
    // unload() deletes the root object first, and the modules go with it as its children.
    QVERIFY(m_loader.unload());
    QVERIFY(root.isNull());
    for (const QPointer<Module> &module : qAsConst(modules))
        QVERIFY(module.isNull());
}

QTEST_MAIN(tst_LocalCapabilitiesPlugin)
#include "tst_localcapabilitiesplugin.moc"
