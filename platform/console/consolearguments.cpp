/*
 * Splits the command line into the console's own options, the command and the command's arguments,
 * and holds the usage text. parse() only records what it found: help and version become flags for
 * the caller to act on, and a failure leaves its text in m_error.
 */
#include "consolearguments.h"

#include "scriptcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

bool ConsoleArguments::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Parsing of options stops at the first positional argument. In "--root /mnt commit
    // --paranoid" the command gets "--paranoid" as an argument and m_paranoid stays false.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption root(QStringLiteral("root"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption plugins(QStringLiteral("plugins"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption paranoid(QStringLiteral("paranoid"));
    const QCommandLineOption select(QStringLiteral("select"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({root, plugins, paranoid, select, help, version});
    // QCommandLineParser::parse() reports an error by returning false, whereas process() would
    // print it and end the program.
    if (!parser.parse(arguments)) {
        m_error = parser.errorText();
        return false;
    }
    m_help = parser.isSet(help);
    m_version = parser.isSet(version);
    m_root = parser.value(root);
    m_plugins = parser.value(plugins);
    m_paranoid = parser.isSet(paranoid);
    m_select = parser.value(select);
    // "--root=" yields the same empty value as no option at all, so only isSet() tells them apart.
    // Letting it through would make the console work on the running system instead of the folder
    // that was meant. An empty --select is accepted and counts as not given.
    if ((parser.isSet(root) && m_root.isEmpty()) || (parser.isSet(plugins) && m_plugins.isEmpty())) {
        m_error = QCoreApplication::translate("ConsoleArguments", "an empty folder name was given");
        return false;
    }
    QStringList positional = parser.positionalArguments();
    // With no positional argument the command stays empty, which means the window.
    if (!positional.isEmpty())
        m_command = positional.takeFirst();
    m_commandArguments = positional;
    return true;
}

QString ConsoleArguments::usage()
{
    // The command list comes from ScriptCommand, while options and exit codes are written out here
    // and have to be kept in step with parse() and the session's results.
    return QStringLiteral("usage: tesk-console [--root DIR] [--plugins DIR] [--paranoid] [--select PATH] [COMMAND [ARGS]]\n"
                          "Without a command the console window opens. Commands (headless, JSON on standard "
                          "output):\n")
        + ScriptCommand::usage()
        + QStringLiteral("Options:\n"
                         "  --root DIR             use DIR as the system root\n"
                         "  --plugins DIR          load the plug-ins of DIR (default: the console's own)\n"
                         "  --paranoid             re-read after every change instead of patching the tree\n"
                         "  --select PATH          open the window at the node PATH\n"
                         "  --version              print the version and exit\n"
                         "Exit codes: 0 done, 1 a task failed, 2 usage error or unknown path, 3 not editable.\n");
}
