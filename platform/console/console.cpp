/*
 * Holds the plug-ins, the console's own modules and the tree that joins them, from start-up to
 * teardown. The static functions set the system root, PATH and settings folders, which must be
 * done before plug-ins are loaded. buildTree() collects the fixed elements of the modules and
 * hangs them under the computer's node, and openOnLoad() then sends the first list reads.
 * shutDown() waits for tasks and deletes modules before the libraries are unloaded; m_computer
 * being null marks the console as torn down, and several methods test it.
 */
#include "console.h"

#include "element.h"
#include "localaccountselement.h"
#include "localaccountsmodule.h"
#include "localcomputermodule.h"
#include "localusersummarymodule.h"
#include "module.h"
#include "plugin.h"
#include "pluginloader.h"
#include "systemroot.h"
#include "taskobserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

Console::Console(QObject *parent)
    : QObject(parent)
    , m_loader(std::make_unique<PluginLoader>())
    , m_computer(std::make_unique<LocalComputerModule>())
    , m_summary(std::make_unique<LocalUserSummaryModule>())
    , m_users(std::make_unique<LocalAccountsModule>(LocalAccountFile::Users))
    , m_groups(std::make_unique<LocalAccountsModule>(LocalAccountFile::Groups))
{
    // The users' module gets a plain pointer to the groups' module, so shutDown() deletes m_users
    // first.
    m_users->setGroupModule(m_groups.get());
}

Console::~Console()
{
    shutDown();
}

void Console::useSystemRoot(const QString &dir)
{
    SystemRoot::setRoot(dir);
    const QString root = SystemRoot::root();
    // Without a root PATH stays as it is.
    if (root.isEmpty())
        return;
    // Resolved inside the root: a folder that is an absolute link must not
    // lead the search to the host's programs.
    QByteArray path = QFile::encodeName(SystemRoot::path(QStringLiteral("/usr/sbin")) + QLatin1Char(':')
                                        + SystemRoot::path(QStringLiteral("/usr/bin")));
    const QByteArray old = qgetenv("PATH");
    // The colon is added only before an existing value, as an empty entry in PATH means the
    // current folder. With old value "/bin" the result is <root>/usr/sbin:<root>/usr/bin:/bin.
    if (!old.isEmpty())
        path += ':' + old;
    qputenv("PATH", path);
}

void Console::keepSettingsInRoot()
{
    const QString root = SystemRoot::root();
    if (root.isEmpty())
        return;
    // QSettings keeps a path for each format and scope, so both formats are set. Objects made
    // before this call keep their old place; call it after useSystemRoot() and before any settings
    // are opened.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope,
                           SystemRoot::path(QStringLiteral("/var/lib/tesk-console/settings")));
        QSettings::setPath(format, QSettings::SystemScope, SystemRoot::path(QStringLiteral("/etc/xdg")));
    }
}

QString Console::defaultPluginDirectory()
{
    // The build tree keeps the plug-ins beside the program's folder; an
    // installed console has them in its private library folder.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString built = QDir::cleanPath(programDir + QStringLiteral("/../plugins"));
    if (QFileInfo(built).isDir())
        return built;
    return QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(TESK_PLUGIN_DIR_FROM_BINDIR));
}

bool Console::loadPlugins(const QString &dir, QString *message)
{
    return m_loader->loadDirectory(dir, message);
}

QList<Module *> Console::consoleModules() const
{
    QList<Module *> modules;
    // After shutDown() the list is empty, so callers never get null modules.
    if (m_computer)
        modules << m_computer.get() << m_users.get() << m_groups.get() << m_summary.get();
    return modules;
}

QList<Module *> Console::modules() const
{
    QList<Module *> modules = consoleModules();
    for (Plugin *plugin : m_loader->plugins())
        modules.append(plugin->modules());
    return modules;
}

void Console::setParanoid(bool paranoid)
{
    for (Module *module : modules())
        module->setData(QStringLiteral("paranoid"), paranoid);
}

void Console::buildTree()
{
    QList<Module *> userSupplements;
    QList<Module *> groupSupplements;
    QList<Element *> elements;
    for (Module *module : consoleModules()) {
        for (Element *element : module->elements()) {
            // The computer's element is the root that the others are hung under, so it is not in
            // the list itself.
            if (element != m_computer->computerElement())
                elements.append(element);
        }
    }
    for (Plugin *plugin : m_loader->plugins()) {
        for (Module *module : plugin->modules()) {
            // A plug-in module supplements users or groups by naming that module as its parent;
            // other modules only add their elements.
            if (module->parentModuleName() == m_users->name())
                userSupplements.append(module);
            else if (module->parentModuleName() == m_groups->name())
                groupSupplements.append(module);
            QList<Element *> own = module->elements();
            // Upper levels first, so that a node finds the parent another
            // module hangs above it; the order within a level stays.
            std::stable_sort(own.begin(), own.end(),
                             [](const Element *a, const Element *b) { return a->level() < b->level(); });
            elements.append(own);
        }
    }
    // The console's own summary comes last, under the plug-ins' nodes.
    userSupplements.append(m_summary.get());
    m_users->setSupplementModules(userSupplements);
    m_groups->setSupplementModules(groupSupplements);

    QList<TreeNode *> nodes;
    for (Element *element : qAsConst(elements))
        nodes.append(element);
    // A node whose parent is nowhere in the tree is still shown, at the top.
    m_extraTopNodes = m_computer->computerElement()->loadTreeFromList(nodes);
}

namespace {

bool isAncestorOrSelf(const TreeNode *ancestor, const TreeNode *node)
{
    for (; node; node = node->parentNode()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

} // namespace

void Console::openOnLoad(const TreeNode *scope, const QString &onlyAccount)
{
    for (Module *module : modules()) {
        if (!module->expandOnLoad())
            continue;
        for (Element *element : module->elements()) {
            // Keeps elements above, at or below the scope. With the users' list as scope, the
            // groups' list is neither and stays unread.
            if (scope && !isAncestorOrSelf(element, scope) && !isAncestorOrSelf(scope, element))
                continue;
            // Lists that were read already are skipped, so a second call with another scope reads
            // just what is still missing.
            if (!element->canFetchMore() || !(element->availableOperations() & Operation::ReadChildren))
                continue;
            // The short read applies only when the scope is the account list itself; for a node
            // elsewhere, onlyAccount has no effect.
            if (element == scope && !onlyAccount.isEmpty() && accountList(element)) {
                (element == m_users->listElement() ? m_users : m_groups)->readAccount(onlyAccount);
                continue;
            }
            element->performOperation(Operation::ReadChildren, nullptr, 0);
        }
    }
}

// Compares node with both lists; null for a null node and after shutDown().
Element *Console::accountList(const TreeNode *node) const
{
    for (const LocalAccountsModule *accounts : {m_users.get(), m_groups.get()}) {
        if (accounts && node && accounts->listElement() == node)
            return accounts->listElement();
    }
    return nullptr;
}

QList<TreeNode *> Console::topNodes() const
{
    QList<TreeNode *> nodes;
    if (m_computer)
        nodes.append(m_computer->computerElement());
    for (TreeNode *node : m_extraTopNodes) {
        // A node that has found a parent since buildTree() is left out, or it would show up twice.
        if (!node->parentNode())
            nodes.append(node);
    }
    return nodes;
}

Element *Console::localComputer() const
{
    return m_computer ? m_computer->computerElement() : nullptr;
}

void Console::waitForTasks()
{
    TaskObserver::instance(nullptr)->waitForIdle(60000);
}

void Console::shutDown()
{
    // Makes a second call do nothing, as when the destructor follows an explicit shutDown().
    if (!m_computer)
        return;
    // After-runs still due touch the nodes; let them end first.
    waitForTasks();
    // These are plain pointers to nodes that go with their modules, so they are dropped first.
    m_extraTopNodes.clear();
    m_users.reset();
    m_groups.reset();
    m_summary.reset();
    m_computer.reset();
    // Last, because objects made by a plug-in need its code until they are deleted.
    m_loader->unloadAll();
}
