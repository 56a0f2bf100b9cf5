/*
 * Keeps the fixed table of commands and answers from it. ScriptSession::run() looks a name up with
 * find(), checks the argument count against the entry's limits and only then calls its function,
 * so a handler may rely on the minimum given here. The arguments text is more than help: when it
 * starts with PATH or [PATH], the session takes the first argument given as the path that limits
 * what openTree() opens.
 */
#include "scriptcommand.h"

namespace {

// What each command does, in an administrator's words (the operation codes
// the commands send are in the manual page and docs/console.md).
const ScriptCommand commandTable[] = {
    {"tree", 0, 1, "[PATH]", "show the tree below PATH (default: all of it)", runTreeCommand},
    {"read", 1, 1, "PATH", "show the settings at PATH, or the items of the list at PATH", runReadCommand},
    {"create", 2, 2, "PATH JSON", "add an item with the settings in JSON to the list at PATH", runCreateCommand},
    {"update", 2, 2, "PATH JSON", "change the settings at PATH to those in JSON", runUpdateCommand},
    {"remove", 1, 1, "PATH", "remove the item at PATH (a user, a category, a rule, ...)", runRemoveCommand},
    {"commit", 1, 1, "PATH", "put the settings at PATH into effect (the device access rules)", runCommitCommand},
    {"log", 0, 0, "", "show the log of the changes made, oldest first", runLogCommand},
    {"plugins", 0, 0, "", "list the loaded plug-ins, and the files that could not be loaded", runPluginsCommand},
    {"export", 0, 1, "[PATH]", "write every setting below PATH as one document for apply", runExportCommand},
    {"apply", 1, 4, "FILE [--check] [--missing fail|skip]",
     "show what it takes to reach the settings exported to FILE; without --check, do it (--missing skip: "
     "leave out the users and groups this system lacks)",
     runApplyCommand},
    {"effective", 1, 1, "USER", "show everything that applies to one user, from every plug-in", runEffectiveCommand},
};

} // namespace

const ScriptCommand *ScriptCommand::find(const QString &name)
{
    // Iterates by reference because the entry's address is returned: it points into the static
    // table and is not the caller's to delete.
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
        const QString head
            = QStringLiteral("  %1 %2").arg(QLatin1String(command.name), QLatin1String(command.arguments));
        // Short heads are padded to 22 characters and longer ones are not cut: "  tree [PATH]" has
        // 13 and gets 9 spaces, while the head of apply has 44 and is set off by the added space
        // alone.
        text += head.leftJustified(22) + QLatin1Char(' ') + QLatin1String(command.summary) + QLatin1Char('\n');
    }
    return text;
}
