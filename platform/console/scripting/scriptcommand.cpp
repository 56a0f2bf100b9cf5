#include "scriptcommand.h"

namespace {

const ScriptCommand commandTable[] = {
    {"tree", 0, 1, "[PATH]", "the node at PATH (default: every top node) with its subtree", runTreeCommand},
    {"read", 1, 1, "PATH", "code 8 on a container, code 32 on any other element", runReadCommand},
    {"create", 2, 2, "PATH JSON", "code 4 from the item page of the container at PATH, data from JSON",
     runCreateCommand},
    {"update", 2, 2, "PATH JSON", "code 64 on the element at PATH, data from JSON", runUpdateCommand},
    {"remove", 1, 1, "PATH", "code 128 on the element at PATH", runRemoveCommand},
    {"commit", 1, 1, "PATH", "code 0x8000000000000000 on the element at PATH", runCommitCommand},
    {"log", 0, 0, "", "the user-action log records, oldest first", runLogCommand},
    {"plugins", 0, 0, "", "the loaded plug-ins and the files that were refused", runPluginsCommand},
    {"export", 0, 1, "[PATH]", "every setting under PATH as one JSON document, keyed by path", runExportCommand},
    {"apply", 1, 2, "FILE [--check]", "the plan to reach an exported document, then (without --check) carrying it out",
     runApplyCommand},
    {"effective", 1, 1, "USER", "everything that applies to one user, from every plug-in", runEffectiveCommand},
};

} // namespace

const ScriptCommand *ScriptCommand::find(const QString &name)
{
    for (const ScriptCommand &command : commandTable) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

QList<const ScriptCommand *> ScriptCommand::all()
{
    QList<const ScriptCommand *> commands;
    for (const ScriptCommand &command : commandTable)
        commands.append(&command);
    return commands;
}

QString ScriptCommand::usage()
{
    QString text;
    for (const ScriptCommand &command : commandTable) {
        const QString head = QStringLiteral("  %1 %2").arg(QLatin1String(command.name), QLatin1String(command.arguments));
        text += head.leftJustified(22) + QLatin1Char(' ') + QLatin1String(command.summary) + QLatin1Char('\n');
    }
    return text;
}
