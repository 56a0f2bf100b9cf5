#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Element;
class LocalAccountsModule;
class LocalComputerModule;
class LocalUserSummaryModule;
class Module;
class PluginLoader;
class TreeNode;

// The console itself, apart from its window and its scripting interface:
// the plug-ins, the console's own modules and the tree they share.
//
// Start-up: loadPlugins(), setParanoid(), buildTree(), then openOnLoad()
// reads the lists of the modules that open on load (users and groups).
class Console : public QObject
{
    Q_OBJECT
public:
    explicit Console(QObject *parent = nullptr);
    ~Console() override;

    // Uses dir as the system root: TESK_SYSROOT, and the root's usr/sbin and
    // usr/bin first on PATH, so that programs found on the search path are
    // the root's own. Call before any plug-in is loaded.
    static void useSystemRoot(const QString &dir);
    // Where QSettings keeps the console's and the pages' settings. With a
    // system root they stay inside it (user settings in
    // <root>/var/lib/tesk-console/settings, system-wide ones in <root>/etc/xdg),
    // so a rehearsal on a copy neither reads nor writes the host's home;
    // without one, Qt's usual places (~/.config/tesk/tesk-console.conf).
    static void keepSettingsInRoot();
    // <folder of the program>/../plugins in the build tree, else the
    // installed plug-in folder (<prefix>/lib/<arch>/tesk-console/plugins).
    static QString defaultPluginDirectory();

    // False when dir is not a folder; *message tells what went wrong, or
    // that no plug-in was found.
    bool loadPlugins(const QString &dir, QString *message = nullptr);
    const PluginLoader &pluginLoader() const { return *m_loader; }

    // Sets the module data "paranoid" on every module.
    void setParanoid(bool paranoid);
    // Hangs the plug-ins' fixed elements under the console's nodes by their
    // parent element names and tells the user and group modules their
    // supplement modules.
    void buildTree();
    // Sends code 8 to the unread containers of the modules that open on load;
    // with a scope, only to those on the way to it or below it (a command on
    // another branch does not read every user and group first). When scope
    // is the users' or groups' list and onlyAccount names an account, that
    // list reads only the account (LocalAccountsModule::readAccount): a
    // command about one user does not read every user.
    void openOnLoad(const TreeNode *scope = nullptr, const QString &onlyAccount = QString());
    // The users' or groups' list node, when node is one of them; else null.
    Element *accountList(const TreeNode *node) const;

    // The console's own modules, then the plug-ins' in load order.
    QList<Module *> modules() const;
    QList<Module *> consoleModules() const;
    // "LocalComputer", then any plug-in element that found no parent.
    QList<TreeNode *> topNodes() const;
    Element *localComputer() const;
    LocalAccountsModule *userModule() const { return m_users.get(); }
    LocalAccountsModule *groupModule() const { return m_groups.get(); }

    // Returns when no task is running or due any more (at most a minute).
    void waitForTasks();

    // Tears down in the safe order: tasks ended, the console's nodes (and the
    // supplement nodes under them) deleted, then the plug-ins. The destructor
    // calls it too.
    void shutDown();

private:
    // Declared first so that it goes last: the plug-ins outlive the nodes.
    std::unique_ptr<PluginLoader> m_loader;
    std::unique_ptr<LocalComputerModule> m_computer;
    // Before the users' module, so that it goes after it: the account nodes
    // drop their summary nodes through it.
    std::unique_ptr<LocalUserSummaryModule> m_summary;
    std::unique_ptr<LocalAccountsModule> m_users;
    std::unique_ptr<LocalAccountsModule> m_groups;
    QList<TreeNode *> m_extraTopNodes;
};
