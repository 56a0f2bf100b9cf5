/*
 * Turns the files of a folder into a list of live plug-in objects and a list of refusals.
 * loadFile() puts each file through a chain of checks, and the first that fails ends in refuse().
 * An accepted file adds one entry to m_loaded and one loader to m_loaders; the plug-in pointers
 * handed out stay valid only until unloadAll() unloads those loaders.
 */
#include "pluginloader.h"

#include "plugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("PluginLoader", text);
}
} // namespace

PluginLoader::PluginLoader() = default;

PluginLoader::~PluginLoader()
{
    // Destroying a QPluginLoader does not unload its plug-in, so the unloading has to be explicit.
    unloadAll();
}

bool PluginLoader::loadDirectory(const QString &dir, QString *message)
{
    m_directory = dir;
    const QFileInfo info(dir);
    if (!info.isDir()) {
        if (message)
            *message = tr("The plug-in folder \"%1\" does not exist.").arg(dir);
        return false;
    }
    // Sorting by name fixes the load order, and with it which of two files giving the same plug-in
    // is kept.
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files)
        loadFile(file.absoluteFilePath());
    if (message) {
        if (m_loaded.isEmpty())
            *message = tr("No plug-in was loaded from \"%1\".").arg(dir);
        else
            message->clear();
    }
    return true;
}

bool PluginLoader::refuse(const QString &fileName, const QString &reason)
{
    // Returns false in every case, so that loadFile() can record the reason and leave in one
    // statement.
    m_refused.append({fileName, reason});
    return false;
}

bool PluginLoader::loadFile(const QString &fileName)
{
    if (!QLibrary::isLibrary(fileName))
        return refuse(fileName, tr("not a library"));

    auto loader = std::make_unique<QPluginLoader>(fileName);
    // The hint must be set before load() or instance() maps the library.
    loader->setLoadHints(QLibrary::PreventUnloadHint);
    const QJsonObject metaData = loader->metaData();
    if (metaData.isEmpty()) {
        // No plug-in metadata: loading tells why (not a Qt plug-in, missing
        // symbols, unreadable file...).
        const QString error = loader->load() ? tr("no plug-in metadata") : loader->errorString();
        loader->unload();
        return refuse(fileName, tr("load error: %1").arg(error));
    }
    // The metadata is read without loading the library, so a file with a wrong id is turned away
    // before its code runs.
    const QString iid = metaData.value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String(TeskPluginInterfaceId))
        return refuse(fileName, tr("wrong interface id \"%1\" (expected \"%2\")").arg(iid, TeskPluginInterfaceId));

    QObject *root = loader->instance();
    if (!root)
        return refuse(fileName, tr("load error: %1").arg(loader->errorString()));
    auto *plugin = qobject_cast<Plugin *>(root);
    if (!plugin) {
        // The name is copied first because unload() deletes the root object.
        const QString className = QString::fromLatin1(root->metaObject()->className());
        loader->unload();
        return refuse(fileName, tr("root object %1 is not a Plugin").arg(className));
    }
    // Loaders of the same library share one root object, so a second file name for it, such as a
    // symbolic link, yields a pointer already listed.
    for (const LoadedPlugin &loaded : qAsConst(m_loaded)) {
        if (loaded.plugin == plugin)
            return refuse(fileName, tr("the same plug-in as \"%1\"").arg(loaded.fileName));
    }
    m_loaded.append({fileName, plugin});
    m_loaders.push_back(std::move(loader));
    return true;
}

QList<Plugin *> PluginLoader::plugins() const
{
    QList<Plugin *> result;
    for (const LoadedPlugin &loaded : m_loaded)
        result.append(loaded.plugin);
    return result;
}

void PluginLoader::unloadAll()
{
    // The list is emptied first, so plugins() gives out no dying object while the loaders unload,
    // last loaded first.
    m_loaded.clear();
    // unload() deletes the root object; the library stays mapped.
    for (auto it = m_loaders.rbegin(); it != m_loaders.rend(); ++it)
        (*it)->unload();
    m_loaders.clear();
}
