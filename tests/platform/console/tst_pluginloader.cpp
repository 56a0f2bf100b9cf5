/*
 * Checks which files the PluginLoader takes from a folder, why it refuses the others and what it
 * leaves behind after unloading. Each test fills a temporary folder with copied plug-in libraries
 * or hand-written files, then has loadDirectory or loadFile go over it. The outcome is read from
 * three places: the return value, the message, and the lists of loaded plug-ins and refused files.
 * Finding no plug-in in a folder still counts as success with a message, while a folder that does
 * not exist is a failure.
 */
#include "module.h"
#include "plugin.h"
#include "pluginloader.h"

#include <QPluginLoader>
#include <QTemporaryDir>
#include <QtTest>

class tst_PluginLoader : public QObject
{
    Q_OBJECT
private slots:
    void refusesWhatIsNotAConsolePlugin_data();
    void refusesWhatIsNotAConsolePlugin();
    void loadsTheConsolePlugin();
    void oneRootObjectPerPlugin();
    void missingAndEmptyFolders();
};

namespace {

// QFile::copy does not overwrite, so a name already used in the folder makes this false.
bool copyInto(const QString &source, const QTemporaryDir &dir, const QString &name)
{
    return QFile::copy(source, dir.filePath(name));
}

// True when the file could be opened and took all the bytes. The file is closed as it goes out of
// scope, before a loader looks at it.
bool writeInto(const QTemporaryDir &dir, const QString &name, const QByteArray &contents)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

} // namespace

void tst_PluginLoader::refusesWhatIsNotAConsolePlugin_data()
{
    QTest::addColumn<QString>("source"); // a file to copy, else empty
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");

    QTest::newRow("text file") << QString() << QStringLiteral("README") << QByteArray("not a plug-in\n")
                               << QStringLiteral("not a library");
    // The bytes begin like an ELF file but hold no library. The literal is in two pieces because
    // "E" is a hex digit: written as one, "\x7fE" would be read as a single, longer escape. What
    // follows "load error: " is left open, since that text comes from the platform.
    QTest::newRow("damaged library") << QString() << QStringLiteral("libbroken.so")
                                     << QByteArray("\x7f"
                                                   "ELF garbage")
                                     << QStringLiteral("load error: ");
    // The TESK_ macros give the paths of plug-in files to copy; the contents column stays empty
    // for such rows.
    QTest::newRow("other interface id") << QStringLiteral(TESK_WRONG_IID_PLUGIN) << QStringLiteral("libwrongiid.so")
                                        << QByteArray()
                                        << QStringLiteral("wrong interface id \"vorn-admin-other/1.0\"");
    QTest::newRow("root object not a Plugin")
        << QStringLiteral(TESK_PLAIN_OBJECT_PLUGIN) << QStringLiteral("libplain.so") << QByteArray()
        << QStringLiteral("root object PlainObjectPlugin is not a Plugin");
}

void tst_PluginLoader::refusesWhatIsNotAConsolePlugin()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // An empty source means the file is written from the contents column, otherwise the source is
    // copied under the row's name.
    QVERIFY(source.isEmpty() ? writeInto(dir, name, contents) : copyInto(source, dir, name));

    PluginLoader loader;
    QString message;
    // A refused file does not make the call fail: it returns true, and the message says that
    // nothing was loaded.
    QVERIFY(loader.loadDirectory(dir.path(), &message));
    QVERIFY(loader.plugins().isEmpty());
    QVERIFY2(message.contains(QStringLiteral("No plug-in was loaded")), qPrintable(message));
    QCOMPARE(loader.refusedFiles().size(), 1);
    // The refused file is reported with its full path in the folder, not by its bare name.
    QCOMPARE(loader.refusedFiles().first().fileName, dir.filePath(name));
    QVERIFY2(loader.refusedFiles().first().reason.startsWith(reason), qPrintable(loader.refusedFiles().first().reason));
}

void tst_PluginLoader::loadsTheConsolePlugin()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyInto(QStringLiteral(TESK_TEST_PLUGIN), dir, QStringLiteral("libgood.so")));
    QVERIFY(copyInto(QStringLiteral(TESK_WRONG_IID_PLUGIN), dir, QStringLiteral("libwrongiid.so")));
    QVERIFY(writeInto(dir, QStringLiteral("notes.txt"), "notes"));

    PluginLoader loader;
    // Filled beforehand to show that a load which finds a plug-in clears the message, although two
    // other files are refused on the way.
    QString message = QStringLiteral("stale");
    QVERIFY(loader.loadDirectory(dir.path(), &message));
    QVERIFY(message.isEmpty());
    QCOMPARE(loader.plugins().size(), 1);
    QCOMPARE(loader.refusedFiles().size(), 2);

    // A QPointer turns null when its object is destroyed, which lets the checks after unloadAll
    // see the deletion without touching freed memory.
    QPointer<Plugin> plugin = loader.plugins().first();
    QCOMPARE(plugin->name(), QStringLiteral("ConsoleTestPlugin"));
    QCOMPARE(plugin->securityAttributes(), 1);
    QCOMPARE(plugin->modules().size(), 2);
    QPointer<Module> module = plugin->modules().first();
    QCOMPARE(module->name(), QStringLiteral("TestSettingModule"));

    // Unloading deletes the plug-in object and, with it, its modules.
    loader.unloadAll();
    QVERIFY(!plugin);
    QVERIFY(!module);
    QVERIFY(loader.plugins().isEmpty());
}

void tst_PluginLoader::oneRootObjectPerPlugin()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(copyInto(QStringLiteral(TESK_TEST_PLUGIN), dir, QStringLiteral("libgood.so")));
    const QString file = dir.filePath(QStringLiteral("libgood.so"));

    // Two QPluginLoader objects on one file share the library and its root object. The object has
    // no parent, so nobody else deletes it through the parent chain.
    QPluginLoader first(file);
    QPluginLoader second(file);
    QObject *root = first.instance();
    QVERIFY2(root, qPrintable(first.errorString()));
    QCOMPARE(second.instance(), root);
    QCOMPARE(root->parent(), nullptr);

    // The console's loader gets the same object, and takes it only once.
    PluginLoader loader;
    QVERIFY(loader.loadFile(file));
    QCOMPARE(loader.plugins().first(), root);
    // The second call finds the root object already taken. It returns false, records the file as
    // refused and leaves the plug-in list at one entry.
    QVERIFY(!loader.loadFile(file));
    QVERIFY(loader.refusedFiles().first().reason.startsWith(QStringLiteral("the same plug-in as")));
    QCOMPARE(loader.plugins().size(), 1);
}

void tst_PluginLoader::missingAndEmptyFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    PluginLoader empty;
    QString message;
    // An empty folder gives true and a message that names the folder, so the caller can tell where
    // nothing was found.
    QVERIFY(empty.loadDirectory(dir.path(), &message));
    QVERIFY2(message.contains(dir.path()), qPrintable(message));

    PluginLoader missing;
    const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
    QVERIFY(!missing.loadDirectory(nowhere, &message));
    QVERIFY2(message.contains(QStringLiteral("does not exist")) && message.contains(nowhere), qPrintable(message));
    QVERIFY(missing.plugins().isEmpty());
    // The missing folder is reported through the return value and the message alone; it does not
    // turn up as a refused file.
    QVERIFY(missing.refusedFiles().isEmpty());
}

QTEST_MAIN(tst_PluginLoader)
#include "tst_pluginloader.moc"
