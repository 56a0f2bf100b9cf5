#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class ScriptSession;

// One command of the scripting interface. Each command lives in its own
// file (treecommand.cpp, readcommand.cpp, ...); the table in
// scriptcommand.cpp maps the names to them.
struct ScriptCommand
{
    using Function = int (*)(ScriptSession &session, const QStringList &arguments);

    const char *name;
    int minArguments;
    int maxArguments;
    const char *arguments; // for the usage text
    const char *summary;
    Function run;

    static const ScriptCommand *find(const QString &name);
    static QList<const ScriptCommand *> all();
    // The usage lines of every command.
    static QString usage();
};

int runTreeCommand(ScriptSession &session, const QStringList &arguments);
int runReadCommand(ScriptSession &session, const QStringList &arguments);
int runCreateCommand(ScriptSession &session, const QStringList &arguments);
int runUpdateCommand(ScriptSession &session, const QStringList &arguments);
int runRemoveCommand(ScriptSession &session, const QStringList &arguments);
int runCommitCommand(ScriptSession &session, const QStringList &arguments);
int runLogCommand(ScriptSession &session, const QStringList &arguments);
int runPluginsCommand(ScriptSession &session, const QStringList &arguments);
int runExportCommand(ScriptSession &session, const QStringList &arguments);
int runApplyCommand(ScriptSession &session, const QStringList &arguments);
int runEffectiveCommand(ScriptSession &session, const QStringList &arguments);
