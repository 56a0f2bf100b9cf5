/*
 * Turns the command line into the fields that the accessors return, and builds the help text.
 * parse() stores the options first, then splits what is left into a command and that command's own
 * arguments. usage() and exitCodeTable() are static and need no parsed object; the help text takes
 * its exit codes from the table.
 */
#include "consolearguments.h"

#include "scriptcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

bool ConsoleArguments::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // The first word that is not an option ends option parsing. With "--root /mnt create
    // --paranoid x" the command is "create", its arguments are "--paranoid" and "x", and
    // m_paranoid stays false.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption root(QStringLiteral("root"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption plugins(QStringLiteral("plugins"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption paranoid(QStringLiteral("paranoid"));
    const QCommandLineOption select(QStringLiteral("select"), QString(), QStringLiteral("PATH"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({root, plugins, paranoid, select, help, version});
    // An unknown option or a missing value gives false here, where process() would print the
    // message and exit.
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
    // value() is empty both for an absent option and for "--root=", so isSet() tells them apart:
    // the first passes, the second is a usage error.
    if ((parser.isSet(root) && m_root.isEmpty()) || (parser.isSet(plugins) && m_plugins.isEmpty())) {
        m_error = QCoreApplication::translate("ConsoleArguments", "an empty folder name was given");
        return false;
    }
    QStringList positional = parser.positionalArguments();
    // takeFirst() also removes the command from the list, so only its arguments remain for the
    // assignment below.
    if (!positional.isEmpty())
        m_command = positional.takeFirst();
    m_commandArguments = positional;
    return true;
}

QString ConsoleArguments::usage()
{
    QString exitCodes;
    // QLatin1String reads each meaning as Latin-1, so the table's texts must stay within it.
    for (const ExitCode &code : exitCodeTable())
        exitCodes += QStringLiteral("  %1  %2\n").arg(code.code).arg(QLatin1String(code.meaning));
    return QStringLiteral(
               "usage: tesk-console [--root DIR] [--plugins DIR] [--paranoid] [--select PATH] [COMMAND [ARGS]]\n"
               "Without a command the console window opens. With one, the console does that one\n"
               "thing as the window would, without a window, and prints the result as JSON.\n"
               "PATH names a node of the tree, for example LocalComputer/LocalUsers/alice/LocalUserMac.\n"
               "Commands:\n")
           + ScriptCommand::usage()
           + QStringLiteral("Options:\n"
                            "  --root DIR             work on the system copied to DIR instead of this one\n"
                            "  --plugins DIR          load the plug-ins of DIR (default: the installed ones)\n"
                            "  --paranoid             read every changed setting back from the system\n"
                            "  --select PATH          open the window at the node PATH\n"
                            "  --version              print the version and exit\n"
                            "Exit codes:\n")
           + exitCodes;
}

const QVector<ConsoleArguments::ExitCode> &ConsoleArguments::exitCodeTable()
{
    // The one table of exit codes: README.md and the manual page repeat it
    // word for word (a test compares them with this output).
    static const QVector<ExitCode> table{
        {0, "done: every task ended well (perhaps with a warning), or the window was closed"},
        {1, "a task failed, or a page refused the change; nothing more was done"},
        {2, "wrong use: an unknown command, option, PATH or data member, data that is no valid JSON, "
            "a change the node does not take, or no display for the window"},
        {3, "not allowed: only administrators (root and members of the group orvel-admin) may change settings"},
    };
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    return table;
}
