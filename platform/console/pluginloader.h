#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Plugin;
class QPluginLoader;

// Loads the console's plug-ins: every file of the plug-in folder through
// QPluginLoader. A file becomes a plug-in when it is a library whose metadata
// carries the console's interface id and whose root object is a Plugin;
// every other file is refused with the reason.
//
// Libraries stay mapped until the process ends (PreventUnloadHint): element
// data forms and other code that plug-ins register with the framework must
// outlive the plug-in objects. unloadAll() deletes the plug-in objects, and
// with them their modules, elements and pages.
class PluginLoader
{
public:
    struct LoadedPlugin
    {
        QString fileName;
        Plugin *plugin = nullptr;
    };
    struct RefusedFile
    {
        QString fileName;
        QString reason;
    };

    PluginLoader();
    ~PluginLoader();

    PluginLoader(const PluginLoader &) = delete;
    PluginLoader &operator=(const PluginLoader &) = delete;

    // Loads every file of dir, in name order. False when dir is not a
    // folder; *message then says so. When no plug-in was loaded, *message
    // says that too (the call still succeeds).
    bool loadDirectory(const QString &dir, QString *message = nullptr);
    // Loads one file; false when it was refused (see refusedFiles()).
    bool loadFile(const QString &fileName);

    QString directory() const { return m_directory; }
    const QList<LoadedPlugin> &loadedPlugins() const { return m_loaded; }
    QList<Plugin *> plugins() const;
    const QList<RefusedFile> &refusedFiles() const { return m_refused; }

    void unloadAll();

private:
    bool refuse(const QString &fileName, const QString &reason);

    QString m_directory;
    std::vector<std::unique_ptr<QPluginLoader>> m_loaders;
    QList<LoadedPlugin> m_loaded;
    QList<RefusedFile> m_refused;
};
