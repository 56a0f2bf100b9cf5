/*
 * Reports what the plug-in loader holds as nested JSON: a plug-in's object carries the array of
 * its modules, and the refused files get an array of their own. The document is written and
 * flushed here, without opening the tree or calling finish(), so it lists no tasks or dialogs.
 */
#include "console.h"
#include "module.h"
#include "plugin.h"
#include "pluginloader.h"
#include "scriptcommand.h"
#include "scriptsession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

// plugins: the loaded plug-ins with their modules, and the refused files
// with the reason.
int runPluginsCommand(ScriptSession &session, const QStringList &)
{
    const PluginLoader &loader = session.console().pluginLoader();
    QJsonArray plugins;
    for (const PluginLoader::LoadedPlugin &loaded : loader.loadedPlugins()) {
        QJsonArray modules;
        for (const Module *module : loaded.plugin->modules()) {
            QJsonObject object;
            object.insert(QStringLiteral("name"), module->name());
            object.insert(QStringLiteral("parentModule"), module->parentModuleName());
            object.insert(QStringLiteral("level"), module->level());
            object.insert(QStringLiteral("description"), module->getData(QStringLiteral("description")).toString());
            modules.append(object);
        }
        QJsonObject plugin;
        plugin.insert(QStringLiteral("name"), loaded.plugin->name());
        plugin.insert(QStringLiteral("description"), loaded.plugin->description());
        plugin.insert(QStringLiteral("file"), loaded.fileName);
        // Inserted only after the loop has filled it: a QJsonArray is stored by value, so modules
        // appended later would be missing from the plug-in.
        plugin.insert(QStringLiteral("modules"), modules);
        plugins.append(plugin);
    }
    QJsonArray refused;
    for (const PluginLoader::RefusedFile &file : loader.refusedFiles()) {
        QJsonObject object;
        object.insert(QStringLiteral("file"), file.fileName);
        object.insert(QStringLiteral("reason"), file.reason);
        refused.append(object);
    }
    QJsonObject result;
    result.insert(QStringLiteral("directory"), loader.directory());
    result.insert(QStringLiteral("plugins"), plugins);
    result.insert(QStringLiteral("refused"), refused);
    session.out() << QJsonDocument(result).toJson(QJsonDocument::Indented);
    session.out().flush();
    // Refused files do not change the exit code; a script has to look at "refused" to notice them.
    return ScriptSession::Success;
}
