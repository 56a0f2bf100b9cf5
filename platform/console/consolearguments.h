#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The command line of tesk-console:
//   tesk-console [--root DIR] [--plugins DIR] [--paranoid] [--select PATH] [COMMAND [ARGS]]
//   tesk-console --help | --version
// Options stand before the command; everything after it belongs to the
// command (so JSON arguments are never taken for options).
class ConsoleArguments
{
public:
    // arguments[0] is the program. False with errorText() on a usage error.
    bool parse(const QStringList &arguments);

    QString errorText() const { return m_error; }
    bool helpRequested() const { return m_help; }
    bool versionRequested() const { return m_version; }
    QString root() const { return m_root; }
    QString pluginDirectory() const { return m_plugins; }
    bool paranoid() const { return m_paranoid; }
    // The node the window opens at (PATH as for the commands), or empty.
    QString selectPath() const { return m_select; }
    // Empty for the window.
    QString command() const { return m_command; }
    QStringList commandArguments() const { return m_commandArguments; }

    static QString usage();

    // An exit code of a command and what it means, as --help says it.
    struct ExitCode
    {
        int code;
        const char *meaning;
    };
    static const QVector<ExitCode> &exitCodeTable();

private:
    QString m_error;
    bool m_help = false;
    bool m_version = false;
    QString m_root;
    QString m_plugins;
    bool m_paranoid = false;
    QString m_select;
    QString m_command;
    QStringList m_commandArguments;
};
