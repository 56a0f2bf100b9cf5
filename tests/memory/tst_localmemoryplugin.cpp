/*
 * Loads the built shared library through QPluginLoader and tests it from outside, through the
 * interfaces it hands out. The order matters: initTestCase() sets up the icon theme and the
 * TESK_SYSROOT variable before loading, and cleanupTestCase() waits for running tasks before it
 * unloads. In between, the tests walk from the plug-in object to its module and element, send
 * operation codes to the module and watch the shared TaskObserver for the tasks these start. The
 * JSON test uses none of these objects and works on element data alone.
 */
#include "element.h"
#include "elementdatajson.h"
#include "module.h"
#include "plugin.h"
#include "taskobserver.h"
#include "vieweditelementwidget.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The deliverable as the console loads it: metadata, plug-in object, module,
// element and the module's dispatch, and the JSON form of its data kind.
class tst_LocalMemoryPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void pluginModuleAndElement();
    void dispatch_data();
    void dispatch();
    void jsonFormRoundTrip();

private:
    // Looks the module up again on each call; instance() returns the same root object while the
    // library stays loaded. The result is null if the object is no Plugin or has no modules. The
    // module is a child of the plug-in object, so callers must not delete it.
    Module *module()
    {
        auto *plugin = qobject_cast<Plugin *>(m_loader.instance());
        return plugin && !plugin->modules().isEmpty() ? plugin->modules().first() : nullptr;
    }

    // Destroying the loader doesn't unload the library, so cleanupTestCase() does it explicitly.
    QPluginLoader m_loader;
    // Both directories are deleted with the test object, so the theme path and the root stay
    // usable through all tests.
    QTemporaryDir m_icons;
    QTemporaryDir m_root;
};

void tst_LocalMemoryPlugin::initTestCase()
{
    const QString build = qEnvironmentVariable("TESK_BUILD_DIR");
    // With an empty value the library path would start at /plugins in the file system root. A
    // failure here keeps the test functions from running.
    QVERIFY2(!build.isEmpty(), "TESK_BUILD_DIR is not set");
    // A one-icon theme, so the icon is found whatever themes the machine has.
    QVERIFY(QDir(m_icons.path()).mkpath(QStringLiteral("test/16x16")));
    QFile index(m_icons.filePath(QStringLiteral("test/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=test\nDirectories=16x16\n\n[16x16]\nSize=16\n");
    // Closing flushes the buffered text, so the theme lookup finds a complete index on disk.
    index.close();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    QVERIFY(pixmap.save(m_icons.filePath(QStringLiteral("test/16x16/tesk-memory-clean.png"))));
    QIcon::setThemeSearchPaths({m_icons.path()});
    QIcon::setThemeName(QStringLiteral("test"));
    // An empty root: the reads fail there, which is all dispatch needs.
    qputenv("TESK_SYSROOT", QFile::encodeName(m_root.path()));

    // Loading comes after the theme and environment are set, so plug-in code sees both from its
    // first call.
    m_loader.setFileName(build + QStringLiteral("/plugins/libtesk-local-memory-plugin.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

void tst_LocalMemoryPlugin::cleanupTestCase()
{
    // Unloading can unmap the library's code, and a task still running in it would then crash.
    TaskObserver::instance()->waitForIdle(10000);
    m_loader.unload();
}

void tst_LocalMemoryPlugin::pluginModuleAndElement()
{
    // Metadata is embedded in the library and can be read without creating the plug-in object.
    QCOMPARE(m_loader.metaData().value(QStringLiteral("IID")).toString(), QStringLiteral("vorn-admin-tesk/0.0"));
    QCOMPARE(m_loader.metaData().value(QStringLiteral("className")).toString(), QStringLiteral("LocalMemoryPlugin"));
    auto *plugin = qobject_cast<Plugin *>(m_loader.instance());
    QVERIFY(plugin);
    QCOMPARE(plugin->name(), QStringLiteral("LocalMemoryPlugin"));
    QCOMPARE(plugin->description(), QStringLiteral("Support memory clean policy"));
    QCOMPARE(plugin->modules().size(), 1);

    Module *memory = module();
    QCOMPARE(memory->name(), QStringLiteral("LocalPolicyCleanMemoryModule"));
    QCOMPARE(memory->parent(), plugin);
    QCOMPARE(memory->parentModuleName(), QStringLiteral("LocalComputerModule"));
    QCOMPARE(memory->level(), 2);
    QCOMPARE(memory->getData(QStringLiteral("description")).toString(), QStringLiteral("Support memory clean policy"));

    Element *element = memory->element(QStringLiteral("LocalPolicyCleanMemory"));
    QVERIFY(element);
    QCOMPARE(element->elementName(), QStringLiteral("LocalPolicyCleanMemory"));
    QCOMPARE(element->parentElementName(), QStringLiteral("LocalSecurity"));
    QCOMPARE(element->level(), 3);
    QCOMPARE(element->operationType(), QStringLiteral("LocalPolicyCleanMemory"));
    // Latin C in the title, Cyrillic ES in the caption.
    QCOMPARE(element->title(), QStringLiteral("Clean memory policy"));
    // Compares the code unit because the two letters look alike: had the Cyrillic one slipped into
    // both the title and the literal above, that comparison would still pass.
    QCOMPARE(element->title().at(0).unicode(), ushort('C'));
    QCOMPARE(element->caption(), QString::fromUtf8("\u0421lean memory policy"));
    // A theme icon that isn't found comes back null, which is why initTestCase() supplies one.
    QVERIFY(!element->data(0, Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(!element->data(0, 263).value<QIcon>().isNull());
    QVERIFY(!element->data(1, Qt::DecorationRole).isValid());
    QCOMPARE(element->data(0, Qt::DisplayRole).toString(), QStringLiteral("Clean memory policy"));
    QVERIFY(qobject_cast<ViewEditElementWidget *>(memory->elementWidget(QStringLiteral("LocalPolicyCleanMemory"))));
}

void tst_LocalMemoryPlugin::dispatch_data()
{
    QTest::addColumn<bool>("onPage");
    QTest::addColumn<quint64>("code");
    QTest::addColumn<QString>("task"); // empty: none
    // This text has a Cyrillic small es (U+0441) in "clean", while the update text is all Latin.
    // The comparison is exact, so retyping either one by eye can break it.
    QTest::newRow("read") << false << quint64(32) << QString::fromUtf8("Read \u0441lean memory policy");
    QTest::newRow("update") << false << quint64(64) << QStringLiteral("Update clean memory policy");
    QTest::newRow("read children") << false << quint64(8) << QString();
    QTest::newRow("remove") << false << quint64(128) << QString();
    QTest::newRow("create") << false << quint64(4) << QString();
    // The same code 64 starts a task when it comes from the element but none when it comes from
    // the page, so dispatch depends on the context as well as on the code.
    QTest::newRow("update from the page") << true << quint64(64) << QString();
}

void tst_LocalMemoryPlugin::dispatch()
{
    QFETCH(bool, onPage);
    QFETCH(quint64, code);
    QFETCH(QString, task);
    Module *memory = module();
    QVERIFY(memory);
    Element *element = memory->element(QStringLiteral("LocalPolicyCleanMemory"));
    ContextOperation *context = element;
    if (onPage)
        context = memory->elementWidget(QStringLiteral("LocalPolicyCleanMemory"));
    // The spy has to be connected before the operation runs, or a task that starts at once would
    // be missed.
    QSignalSpy started(TaskObserver::instance(), &TaskObserver::taskStarted);
    ElementData plain;
    memory->performOperation(context, code, &plain, 0);
    // Tasks are counted only after the observer is idle; otherwise a late start could slip past
    // the rows that expect none.
    QVERIFY(TaskObserver::instance()->waitForIdle(10000));
    QCOMPARE(started.count(), task.isEmpty() ? 0 : 1);
    // Without this check, first() would be called on an empty list in the rows that expect no
    // task.
    if (!task.isEmpty())
        QCOMPARE(started.first().first().value<TaskDescription>().description, task);
}

void tst_LocalMemoryPlugin::jsonFormRoundTrip()
{
    QVERIFY(ElementDataJson::hasKind(QStringLiteral("CleanMemoryElementData")));
    const QJsonObject json{{"kind", "CleanMemoryElementData"},
                           {"records", QJsonArray{QJsonObject{{"fsSpec", "LABEL=home"},
                                                              {"device", "/dev/sda3"},
                                                              {"mountPoint", "/home"},
                                                              {"fsType", "ext4"},
                                                              {"cleanType", 2},
                                                              {"cleanCount", 3}}}},
                           {"swapCleanupEnabled", true},
                           {"ignoredSwaps", QJsonArray{"/dev/sdb1", "/dev/sda5"}},
                           {"fstabSwaps", QJsonArray{}},
                           {"swapNodes", QJsonArray{"/dev/sda5", "/dev/sdb1"}}};
    QString error;
    std::unique_ptr<ElementData> data(ElementDataJson::fromJson(json, &error));
    QVERIFY2(data, qPrintable(error));
    // Cloning between reading and writing puts clone() under the same comparison: a field it drops
    // is missing from the result.
    std::unique_ptr<ElementData> copy(data->clone());
    QJsonObject back = ElementDataJson::toJson(*copy);
    QCOMPARE(back.value("properties").toObject(), QJsonObject());
    // These two keys are written but aren't in the input, so they go before the comparison, which
    // covers every remaining key.
    back.remove("properties");
    back.remove("name");
    QJsonObject expected = json;
    // Sets are written in sorted order.
    expected.insert("ignoredSwaps", QJsonArray{"/dev/sda5", "/dev/sdb1"});
    QCOMPARE(back, expected);
}

// Pixmaps, icons and the element widget need a full GUI application, unlike the record tests.
QTEST_MAIN(tst_LocalMemoryPlugin)
#include "tst_localmemoryplugin.moc"
