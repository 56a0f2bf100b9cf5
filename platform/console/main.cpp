// tesk-console: the security administration console. Without a command it
// opens the window; with one it runs headless and prints JSON (see
// ConsoleArguments::usage()).

#include "console.h"
#include "consolearguments.h"
#include "consoleicons.h"
#include "consoletranslations.h"
#include "heartbeat.h"
#include "mainwindow.h"
#include "nodepath.h"
#include "pluginloader.h"
#include "scriptsession.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>

namespace {

// A sanitizer build tears everything down after a command too, so that the
// leak check sees what the plug-ins and pages own; TESK_FULL_TEARDOWN=1 asks
// for it in any build (for a leak check, or to see what pages save when
// they are destroyed).
bool fullTeardown()
{
#ifdef TESK_FULL_TEARDOWN
    return true;
#else
    return qEnvironmentVariableIntValue("TESK_FULL_TEARDOWN") != 0;
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Over a file-size limit (ulimit -f) a write then fails with "File too
    // large" and the rewrite keeps the old file, instead of the signal
    // killing the console halfway through it. Programs it starts get the
    // default back (ProgramRun).
    std::signal(SIGXFSZ, SIG_IGN);
    // Memory for many small objects made in one thread and kept by another:
    // - One malloc arena for every thread. Tasks make the data of their
    //   nodes in pool threads and hand it to the GUI thread, which keeps it;
    //   a thread's own arena grows a page at a time, each with an mprotect()
    //   call (some 2,700 for a list of 100,000 entries).
    // - Blocks up to 32 MiB (a database's text and index while a task reads
    //   it) come from the heap rather than a mapping of their own: freed,
    //   their pages are used again for the nodes made from what was read,
    //   instead of going back to the system and faulting in anew (a quarter
    //   of the page faults of a list of 100,000).
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    ConsoleArguments options;
    QTextStream err(stderr);
    if (!options.parse(arguments)) {
        err << "tesk-console: " << options.errorText() << '\n' << ConsoleArguments::usage();
        return ScriptSession::UsageError;
    }
    if (options.helpRequested()) {
        QTextStream(stdout) << ConsoleArguments::usage();
        return 0;
    }
    if (options.versionRequested()) {
        QTextStream(stdout) << "tesk-console " << TESK_VERSION << '\n';
        return 0;
    }

    const bool scripting = !options.command().isEmpty();
    // A command draws nothing: the minimal platform without fonts spares
    // loading the font configuration, which the pages would otherwise pay
    // for with the first widget.
    if (scripting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "minimal");
    // Nor does it need the GLib event loop, which wakes itself with a write
    // for every event posted: each widget of the pages posts one as it is
    // made, some six hundred before the command starts. Qt's own loop wakes
    // once until it runs. Only the application reads the variable.
    const bool plainEventLoop = scripting && qEnvironmentVariableIsEmpty("QT_NO_GLIB");
    if (plainEventLoop)
        qputenv("QT_NO_GLIB", "1");
    if (!scripting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        err << "tesk-console: no display to open the window on. Run it under a virtual display, for example\n"
               "  xvfb-run -a tesk-console ...\n"
               "or give a command for the headless scripting interface (tesk-console --help).\n";
        return ScriptSession::UsageError;
    }
    if (!options.root().isEmpty()) {
        if (!QFileInfo(options.root()).isDir()) {
            err << "tesk-console: the system root \"" << options.root() << "\" is not a folder\n";
            return ScriptSession::UsageError;
        }
        Console::useSystemRoot(options.root());
    }

    // Settings (QSettings) go under the organization and application name,
    // never "Unknown Organization", and inside the system root when one is
    // set (TESK_SYSROOT or --root).
    QApplication::setOrganizationName(QStringLiteral("tesk"));
    QApplication::setApplicationName(QStringLiteral("tesk-console"));
    QApplication::setApplicationVersion(QStringLiteral(TESK_VERSION));
    Console::keepSettingsInRoot();
    QApplication app(argc, argv);
    if (plainEventLoop)
        qunsetenv("QT_NO_GLIB");
    ConsoleIcons::install();
    // Only when TESK_HEARTBEAT_LOG is set: notes the GUI thread's stalls.
    std::unique_ptr<Heartbeat> heartbeat = Heartbeat::fromEnvironment();
    // The window in the user's language: the console's own texts and Qt's
    // (the standard buttons). The scripting interface keeps its English
    // messages, which scripts may look for.
    QTranslator qtCatalog;
    QTranslator consoleCatalog;
    if (!scripting)
        ConsoleTranslations::install(&qtCatalog, &consoleCatalog);

    int result = 0;
    {
        Console console;
        const bool explicitPlugins = !options.pluginDirectory().isEmpty();
        const QString pluginDirectory = explicitPlugins ? options.pluginDirectory() : Console::defaultPluginDirectory();
        QString message;
        if (!console.loadPlugins(pluginDirectory, &message) && explicitPlugins) {
            err << "tesk-console: " << message << '\n';
            return ScriptSession::UsageError;
        }
        if (!message.isEmpty())
            err << "tesk-console: " << message << " The console shows its own nodes only.\n";
        // The window lists them in its task log and "plugins" in its output;
        // the other commands would leave a missing plug-in unexplained.
        if (options.command() != QLatin1String("plugins")) {
            for (const PluginLoader::RefusedFile &file : console.pluginLoader().refusedFiles())
                err << "tesk-console: refused \"" << file.fileName << "\": " << file.reason << '\n';
        }
        err.flush();
        console.setParanoid(options.paranoid());
        console.buildTree();

        if (scripting) {
            QTextStream out(stdout);
            ScriptSession session(console, out, err);
            result = session.run(options.command(), options.commandArguments());
            if (!fullTeardown()) {
                // The command's work is done and said once its tasks have
                // ended: its files are written and closed, its log records
                // appended. Tearing down the pages and plug-ins would only
                // free memory the process gives back anyway.
                console.waitForTasks();
                heartbeat.reset(); // writes its log
                out.flush();
                err.flush();
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(result);
            }
        } else {
            MainWindow window(console);
            if (!message.isEmpty())
                window.addNotice(message);
            window.show();
            console.openOnLoad();
            if (!options.selectPath().isEmpty()) {
                QString error;
                TreeNode *node
                    = NodePath::resolve(console.topNodes(), options.selectPath(), NodePath::ReadAlongPath, &error);
                if (node)
                    window.setCurrentNode(node);
                else
                    window.addNotice(error);
            }
            result = app.exec();
        }
        console.shutDown();
    }
    return result;
}
