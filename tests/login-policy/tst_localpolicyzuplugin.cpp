/*
 * Loads the built plug-in library once and checks it in place: its metadata and root object, the
 * module and element below it, and the JSON form of its data kind. initTestCase() prepares an icon
 * theme first and loads the library last; the tests share the loaded library through m_loader
 * until cleanupTestCase() unloads it. TESK_BUILD_DIR must name the build directory.
 */
#include "element.h"
#include "elementdatajson.h"
#include "module.h"
#include "plugin.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

// The deliverable as the console loads it: metadata, plug-in object, its one
// module, and the JSON form of its data kind.
class tst_LocalPolicyZuPlugin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void metadataAndObject();
    void jsonForm_data();
    void jsonForm();

private:
    QPluginLoader m_loader;
    QTemporaryDir m_icons;
};

void tst_LocalPolicyZuPlugin::initTestCase()
{
    const QString build = qEnvironmentVariable("TESK_BUILD_DIR");
    QVERIFY2(!build.isEmpty(), "TESK_BUILD_DIR is not set");

    // A one-icon theme, so the icon the plug-in makes while it loads is found
    // whatever themes the machine has.
    QVERIFY(m_icons.isValid());
    QVERIFY(QDir(m_icons.path()).mkpath(QStringLiteral("test/16x16")));
    QFile index(m_icons.filePath(QStringLiteral("test/index.theme")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    // Directories=16x16 sends the lookup to test/16x16, so the pixmap below has to be saved in
    // that folder under the icon's name.
    index.write("[Icon Theme]\nName=test\nDirectories=16x16\n\n[16x16]\nSize=16\n");
    index.close();
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkGreen);
    QVERIFY(pixmap.save(m_icons.filePath(QStringLiteral("test/16x16/preferences-desktop-personal.png"))));
    // Path and name are set before load(), because an icon looked up during loading would not find
    // a theme set later.
    QIcon::setThemeSearchPaths({m_icons.path()});
    QIcon::setThemeName(QStringLiteral("test"));

    m_loader.setFileName(build + QStringLiteral("/plugins/libtesk-local-policy-zu-plugin.so"));
    QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
}

void tst_LocalPolicyZuPlugin::cleanupTestCase()
{
    m_loader.unload();
}

void tst_LocalPolicyZuPlugin::metadataAndObject()
{
    const QJsonObject metaData = m_loader.metaData();
    QCOMPARE(metaData.value(QStringLiteral("IID")).toString(), QStringLiteral("vorn-admin-tesk/0.0"));
    QCOMPARE(metaData.value(QStringLiteral("className")).toString(), QStringLiteral("LocalPolicyZuPlugin"));
    // MetaData holds the JSON file a plug-in may name in its metadata macro; none is expected
    // here.
    QVERIFY(metaData.value(QStringLiteral("MetaData")).toObject().isEmpty());

    auto *plugin = qobject_cast<Plugin *>(m_loader.instance());
    QVERIFY(plugin);
    QCOMPARE(m_loader.instance(), plugin);
    // The root object belongs to the loader, which deletes it on unload, so it must have no other
    // owner.
    QVERIFY(!plugin->parent());
    QCOMPARE(plugin->name(), QStringLiteral("LocalPolicyZuPlugin"));
    QCOMPARE(plugin->description(), QStringLiteral("Support password and account policies for ZU distribution"));
    QCOMPARE(plugin->securityAttributes(), 0);

    QCOMPARE(plugin->modules().size(), 1);
    Module *module = plugin->modules().first();
    QCOMPARE(module->name(), QStringLiteral("VelcorLocalLoginModule"));
    QCOMPARE(module->parent(), plugin);
    Element *element = module->element(QStringLiteral("VelcorLocalLogin"));
    QVERIFY(element);
    for (const int role : {int(Qt::DecorationRole), ElementRole::SecondDecorationRole}) {
        const QIcon icon = element->data(0, role).value<QIcon>();
        QVERIFY(!icon.isNull());
        // The name shows that the icon came from the theme under the expected name, which a check
        // for null alone would not.
        QCOMPARE(icon.name(), QStringLiteral("preferences-desktop-personal"));
    }
}

void tst_LocalPolicyZuPlugin::jsonForm_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("value"); // -1: refused

    // The accepted rows take both ends of the range, 0 and 3; the refused 4 and -1 lie just
    // outside it.
    QTest::newRow("not defined") << QByteArray(R"({"kind":"VelcorLocalLoginData","value":0})") << 0;
    QTest::newRow("forbidden to all, with name")
        << QByteArray(R"({"kind":"VelcorLocalLoginData","name":"x","value":3})") << 3;
    QTest::newRow("out of range") << QByteArray(R"({"kind":"VelcorLocalLoginData","value":4})") << -1;
    QTest::newRow("negative") << QByteArray(R"({"kind":"VelcorLocalLoginData","value":-1})") << -1;
    // 2.5 lies between 0 and 3, so it is refused for not being a whole number and not for its
    // size.
    QTest::newRow("fraction") << QByteArray(R"({"kind":"VelcorLocalLoginData","value":2.5})") << -1;
    QTest::newRow("string") << QByteArray(R"({"kind":"VelcorLocalLoginData","value":"3"})") << -1;
    QTest::newRow("missing") << QByteArray(R"({"kind":"VelcorLocalLoginData"})") << -1;
}

void tst_LocalPolicyZuPlugin::jsonForm()
{
    QFETCH(QByteArray, json);
    QFETCH(int, value);

    // Known as soon as the library is loaded.
    QVERIFY(ElementDataJson::hasKind(QStringLiteral("VelcorLocalLoginData")));

    QString error;
    const std::unique_ptr<ElementData> data(ElementDataJson::fromJson(QJsonDocument::fromJson(json).object(), &error));
    // A refusal has two parts, a null result and an error text, and the value columns end here for
    // it.
    if (value < 0) {
        QVERIFY(!data);
        QVERIFY(!error.isEmpty());
        return;
    }
    QVERIFY2(data, qPrintable(error));
    QCOMPARE(data->kind(), QStringLiteral("VelcorLocalLoginData"));
    const QJsonObject back = ElementDataJson::toJson(*data);
    QCOMPARE(back.value(QStringLiteral("kind")).toString(), QStringLiteral("VelcorLocalLoginData"));
    // The default of -1 is no accepted value, so a missing number cannot pass for the 0 of the
    // first row.
    QCOMPARE(back.value(QStringLiteral("value")).toInt(-1), value);
    // A copy keeps the kind and the value.
    const std::unique_ptr<ElementData> copy(data->clone());
    // Compares the whole objects, so a key that the copy loses or adds fails too.
    QCOMPARE(ElementDataJson::toJson(*copy), back);
}

QTEST_MAIN(tst_LocalPolicyZuPlugin)
#include "tst_localpolicyzuplugin.moc"
