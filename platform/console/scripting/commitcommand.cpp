#include "element.h"
#include "scriptcommand.h"
#include "scriptsession.h"

// commit PATH: the plug-in defined code 0x8000000000000000 on the element at
// PATH (the device plug-in applies its rules with it).
int runCommitCommand(ScriptSession &session, const QStringList &arguments)
{
    session.openTree();
    auto *element = qobject_cast<Element *>(session.resolve(arguments.at(0), NodePath::ReadAlongPath));
    if (!element)
        return ScriptSession::UsageError;
    if (const int refused = session.checkChange(element, element, Operation::Commit))
        return refused;
    session.select(element);
    element->performOperation(Operation::Commit, nullptr, 0);
    session.waitForTasks();
    QJsonObject result;
    result.insert(QStringLiteral("node"), session.nodeJson(element));
    return session.finish(result);
}
